// fsync for test programs on the machine's own files (NODERAWFS): Emscripten's own version
// looks for the file system a file is mounted on, which such files have none of, and throws.
// Here the file is flushed by node itself, as fsync would natively.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      if (typeof FS != 'undefined' && e instanceof FS.ErrnoError) return e.errno;
      return {{{ cDefine('EIO') }}};
    }
  },
});
