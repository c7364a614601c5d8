// Before the program starts, the home folder is mounted on the site's IndexedDB and filled
// from it, so the files a program wrote there on an earlier visit are back.
// (runtime/os/persistent_storage_emscripten.cpp copies them out again after each write-back.)
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  if (typeof indexedDB === 'undefined' || typeof IDBFS === 'undefined') return;
  var home = '/home/web_user';
  try { FS.mkdirTree(home); } catch (e) {}
  FS.mount(IDBFS, {}, home);
  var state = Module['qnbPersistentStorage'] = { copying: false, again: false };
  addRunDependency('qnb-persistent-storage');
  FS.syncfs(true, function(error) {
    if (error) console.warn('files kept from earlier visits could not be read: ' + error);
    removeRunDependency('qnb-persistent-storage');
  });
});
