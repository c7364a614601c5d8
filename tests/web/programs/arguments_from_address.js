// A test page takes its program's arguments from its address: page.html?arg=--gtest_filter=X&arg=...
// (the runner narrows a run to some cases this way).
Module['arguments'] = (Module['arguments'] || []).concat(
  typeof location === 'undefined' ? [] : new URLSearchParams(location.search).getAll('arg'));
