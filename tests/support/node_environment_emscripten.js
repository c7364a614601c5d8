// A test program under node sees the environment it was started with, as it would natively:
// Emscripten otherwise gives a program a few fixed variables of its own.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  if (typeof process !== 'object' || !process.env) return;
  for (var name in process.env) ENV[name] = process.env[name];
});
