// The page's side of the web host (src/platform/hosts/web/web_host.cpp), linked into the
// program's script. The page (index.html) gives each run of the program these members on its
// module object: showFrame(rgba), displayChanged(open), fileSaved(name, bytes) (a finished
// save, to download), drawPrint(text, format) (a promise of a print format's bytes),
// fixedTicks (a number holds the clock), and receives wakeHost(), which ends the program's
// current sleep at once.
mergeInto(LibraryManager.library, {
  WebHostWait__deps: ['$safeSetTimeout'],
  WebHostWait: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      // A run the page has given up (a new start) is never woken again.
      if (Module['abandoned']) return;
      var done = false;
      var wake = function () {
        if (done || Module['abandoned']) return;
        done = true;
        Module['wakePending'] = false;
        clearTimeout(timer);
        Module['wakeHost'] = function () {};
        wakeUp();
      };
      var timer = safeSetTimeout(wake, ms);
      Module['wakeHost'] = function () {
        // Out of the page's event handler: the event's own work ends first.
        Module['wakePending'] = true;
        safeSetTimeout(wake, 0);
      };
    });
  },
  WebHostShow: function (rgba) {
    Module['showFrame'](HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
  },
  WebHostDisplay: function (open) {
    Module['displayChanged'](open !== 0);
  },
  WebHostSaved: function (name, bytes, size) {
    Module['fileSaved'](UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
  // The page's drawPrint(text, format) gives a promise of the file's bytes.
  WebHostPrint: function (text, format) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (Module['abandoned']) return;
      Module['drawPrint'](UTF8ToString(text), format).then(function (bytes) {
        if (Module['abandoned']) return;
        Module['printed'] = bytes;
        wakeUp(bytes.length);
      }, function () {
        if (!Module['abandoned']) wakeUp(-1);
      });
    });
  },
  WebHostTakePrint: function (bytes) {
    HEAPU8.set(Module['printed'], bytes);
    Module['printed'] = null;
  },
  WebHostFixedTicks: function () {
    var t = Module['fixedTicks'];
    return typeof t === 'number' ? t : -1;
  },
});
