// The page around the editor: starts the program (diagedit.js, diagedit.wasm) with the data
// files in its in-memory file system, shows its pictures in the canvas, turns the browser's key
// and mouse events into what the window host would hand the program, downloads every file the
// editor saves, opens a position from the address (?position=) or a dropped or chosen file, and
// offers the copy button and the new start after quitting.
'use strict';

(function () {
  var Width = 640, Height = 480;
  var DataFiles = ['small.bit', 'pieces.bit', 'bigfont.fon'];
  var Folder = '/diagrams';

  var canvas = document.getElementById('bildschirm');
  var context = canvas.getContext('2d', { alpha: false });
  var picture = context.createImageData(Width, Height);
  var message = document.getElementById('meldung');
  var hint = document.getElementById('hinweis');
  var quitBox = document.getElementById('beendet');
  var area = document.getElementById('flaeche');

  // What tests and the benchmark read: the time of the first picture, the pictures shown, the
  // state of the program ("startet", "laeuft", "beendet").
  var status = { firstFrameMs: -1, frames: 0, state: 'startet', downloads: [] };
  window.diagedit = status;

  var run = null;          // the running program's module
  var compiled = null;     // the compiled program, kept for new starts
  var dataBytes = null;    // the data files, fetched once
  var buttons = 0;         // mouse buttons down (MouseLeftButton 1, right 2, middle 4)
  var rightAltDown = false;

  // ---- loading

  function Fetch(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response.arrayBuffer();
    });
  }

  var wasmReady = (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch('diagedit.wasm'))
    : Fetch('diagedit.wasm').then(function (b) { return WebAssembly.compile(b); }))
    .then(function (module) { compiled = module; });
  var dataReady = Promise.all(DataFiles.map(Fetch)).then(function (list) {
    dataBytes = list.map(function (b) { return new Uint8Array(b); });
  });

  // ---- screen

  function Fit() {
    var room = window.innerHeight - area.getBoundingClientRect().top - 8;
    var scale = Math.floor(Math.min((window.innerWidth - 16) / Width, room / Height));
    if (!(scale >= 1)) scale = 1;
    canvas.style.width = Width * scale + 'px';
    canvas.style.height = Height * scale + 'px';
  }
  window.addEventListener('resize', Fit);

  function ShowFrame(rgba) {
    picture.data.set(rgba);
    context.putImageData(picture, 0, 0);
    status.frames++;
    // From the start of the page's navigation, the time origin of performance.now().
    if (status.firstFrameMs < 0) status.firstFrameMs = performance.now();
  }

  function Say(text) {
    message.textContent += text + '\n';
  }

  // ---- saved files become downloads

  function Download(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    status.downloads.push(name);
  }

  // Every file the program writes is handed to the browser once the program has
  // finished with it: a save writes a temporary file and renames it to the name typed, so the
  // look happens after the program's current step, when the file has its final name.
  function WatchSaves(module) {
    var FS = module.FS;
    var written = {};
    var due = false;
    function Settle() {
      due = false;
      var paths = Object.keys(written);
      written = {};
      paths.forEach(function (path) {
        // Wherever the typed name put it (a folder, "..\\"), the download has its own name.
        var name = path.slice(path.lastIndexOf('/') + 1);
        if (path.indexOf('/dev/') === 0 || path.indexOf('/proc/') === 0) return;
        if (name.indexOf('~diagedit') === 0) return; // a save that did not finish
        var found = FS.analyzePath(path);
        if (!found.exists || !FS.isFile(found.object.mode)) return;
        Download(name, FS.readFile(path));
      });
    }
    function Note(path) {
      written[path] = true;
      if (!due) {
        due = true;
        setTimeout(Settle, 0);
      }
    }
    var close = FS.close;
    FS.close = function (stream) {
      var writes = (stream.flags & 3) !== 0;
      var path = stream.path;
      var result = close.apply(this, arguments);
      if (writes && path) Note(path);
      return result;
    };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      delete written[from];
      Note(FS.lookupPath(to).path);
      return result;
    };
  }

  // ---- starting the program

  // Starts the program. open: null, or a file to open ({name, bytes}). The position of the
  // address is opened when no file is.
  function Start(open) {
    if (run) {
      run.abandoned = true;
      run = null;
    }
    message.textContent = '';
    quitBox.hidden = true;
    canvas.hidden = false;
    buttons = 0;
    status.state = 'startet';
    var args = [];
    var fileName = null;
    if (open) {
      // A file named like a data file goes into a folder of its own so as not to replace it.
      fileName = DataFiles.indexOf(open.name) >= 0 ? 'geoeffnet/' + open.name : open.name;
      args = ['--', fileName];
    } else {
      var position = new URLSearchParams(location.search).get('position');
      if (position !== null) args = ['--position=' + position];
    }
    var module = {
      arguments: args,
      noExitRuntime: false,
      fixedTicks: window.diageditFixedTicks,
      print: function (text) { console.log(text); },
      printErr: Say,
      showFrame: ShowFrame,
      // The editor sets the display at its start and goes back to text mode at its end.
      displayChanged: function (open) {
        if (open) {
          status.state = 'laeuft';
          canvas.focus();
        } else {
          Ended();
        }
      },
      onExit: function () { Ended(); },
      onAbort: function (what) {
        Say('Der Diagrammeditor ist abgebrochen: ' + what);
        Ended();
      },
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(compiled, imports).then(function (instance) {
          receive(instance, compiled);
        });
        return {};
      },
      preRun: [function (m) {
        var FS = m.FS;
        FS.mkdir(Folder);
        DataFiles.forEach(function (name, k) { FS.writeFile(Folder + '/' + name, dataBytes[k]); });
        if (open) {
          if (fileName.indexOf('/') >= 0) FS.mkdir(Folder + '/geoeffnet');
          FS.writeFile(Folder + '/' + fileName, open.bytes);
        }
        FS.chdir(Folder);
        WatchSaves(m);
      }],
    };
    function Ended() {
      if (module.abandoned || status.state === 'beendet') return;
      status.state = 'beendet';
      canvas.hidden = true;
      quitBox.hidden = false;
      document.getElementById('neustart').focus();
    }
    run = module;
    createDiagedit(module);
  }

  // ---- keyboard

  // USB HID usage codes by KeyboardEvent.code.
  var Usage = {
    Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Space: 0x2C, Minus: 0x2D,
    Equal: 0x2E, BracketLeft: 0x2F, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33,
    Quote: 0x34, Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38, CapsLock: 0x39,
    PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4A, PageUp: 0x4B,
    Delete: 0x4C, End: 0x4D, PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50,
    ArrowDown: 0x51, ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55,
    NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58, NumpadDecimal: 0x63,
    IntlBackslash: 0x64, ContextMenu: 0x65, NumpadEqual: 0x67,
    ControlLeft: 0xE0, ShiftLeft: 0xE1, AltLeft: 0xE2, MetaLeft: 0xE3,
    ControlRight: 0xE4, ShiftRight: 0xE5, AltRight: 0xE6, MetaRight: 0xE7,
  };

  function UsageOf(code) {
    var m;
    if ((m = /^Key([A-Z])$/.exec(code))) return 0x04 + m[1].charCodeAt(0) - 65;
    if ((m = /^Digit([0-9])$/.exec(code))) return m[1] === '0' ? 0x27 : 0x1E + Number(m[1]) - 1;
    if ((m = /^Numpad([0-9])$/.exec(code))) return m[1] === '0' ? 0x62 : 0x59 + Number(m[1]) - 1;
    if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 12)
      return 0x3A + Number(m[1]) - 1;
    return Usage[code] || 0;
  }

  // The character a key types, as its UTF-8 bytes packed into one number (first byte lowest);
  // 0 for keys whose key value is a name ("Enter", "Dead").
  function TextOf(key) {
    var chars = Array.from(key);
    if (chars.length !== 1) return 0;
    var bytes = new TextEncoder().encode(key);
    var packed = 0;
    for (var k = bytes.length - 1; k >= 0; --k) packed = packed * 256 + bytes[k];
    return packed | 0;
  }

  function Running() {
    return run !== null && status.state === 'laeuft';
  }

  function OnKeyDown(e) {
    if (e.code === 'AltRight') rightAltDown = true;
    if (!Running()) return;
    e.preventDefault();
    e.stopPropagation();
    var altGraph = e.getModifierState && e.getModifierState('AltGraph');
    // Right Alt is AltGr on many layouts: held, it takes part as the window host's Right Alt
    // does, whether the browser reports it as Alt, as AltGraph or as neither.
    var rightAlt = altGraph || rightAltDown;
    var mods = 0;
    if (e.shiftKey) mods |= 1;
    if (e.ctrlKey && !altGraph) mods |= 2;
    if (e.altKey && !rightAlt) mods |= 4;
    if (rightAlt) mods |= 8;
    if (e.getModifierState && e.getModifierState('NumLock')) mods |= 16;
    // The letter the layout puts on the key; with Alt held some systems report another
    // character (Option on a Mac), so then the key's own letter counts.
    var letter = 0;
    if (/^[a-zA-Z]$/.test(e.key)) {
      letter = e.key.toLowerCase().charCodeAt(0);
    } else if ((e.altKey || e.ctrlKey || rightAlt) && /^Key[A-Z]$/.test(e.code)) {
      letter = e.code.toLowerCase().charCodeAt(3);
    }
    run._WebKeyDown(UsageOf(e.code), letter, mods, TextOf(e.key));
    run.wakeHost();
  }

  function OnKeyUp(e) {
    if (e.code === 'AltRight') rightAltDown = false;
    if (!Running()) return;
    e.preventDefault();
  }

  window.addEventListener('keydown', OnKeyDown, true);
  window.addEventListener('keyup', OnKeyUp, true);
  window.addEventListener('keypress', function (e) {
    if (Running()) e.preventDefault();
  }, true);
  window.addEventListener('blur', function () {
    buttons = 0;
    rightAltDown = false;
    if (Running()) {
      run._WebFocusLost();
      run.wakeHost();
    }
  });

  // ---- mouse

  var ButtonBit = [1, 4, 2]; // event.button 0 left, 1 middle, 2 right

  function SendMouse(e) {
    if (!Running()) return;
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * Width / r.width);
    var y = Math.floor((e.clientY - r.top) * Height / r.height);
    run._WebMouse(x, y, buttons);
    run.wakeHost();
  }

  canvas.addEventListener('mousedown', function (e) {
    canvas.focus();
    e.preventDefault();
    buttons |= ButtonBit[e.button] || 0;
    SendMouse(e);
  });
  window.addEventListener('mouseup', function (e) {
    var bit = ButtonBit[e.button] || 0;
    if ((buttons & bit) === 0) return;
    buttons &= ~bit;
    SendMouse(e);
  });
  window.addEventListener('mousemove', function (e) {
    if (e.target === canvas || buttons !== 0) SendMouse(e);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- opening files, copying the position, starting again

  // The editor reads at most 4 MiB of a position file and refuses a longer one; a few bytes
  // beyond that are all it needs to see, so a huge file is never read whole into the page.
  var ReadLimit = (4 << 20) + 16;

  function OpenFile(file) {
    file.slice(0, ReadLimit).arrayBuffer().then(function (buffer) {
      Start({ name: file.name, bytes: new Uint8Array(buffer) });
    }, function (error) {
      // As the desktop editor says it of a file it cannot read.
      Say('diagedit: ' + file.name + ': ' + (error && error.message ? error.message : error));
    });
  }

  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length > 0) OpenFile(e.dataTransfer.files[0]);
  });
  document.getElementById('datei').addEventListener('change', function (e) {
    if (e.target.files.length > 0) OpenFile(e.target.files[0]);
    e.target.value = '';
  });

  document.getElementById('kopieren').addEventListener('click', function () {
    if (!run || status.state !== 'laeuft') return;
    var text = run.UTF8ToString(run._WebPositionText());
    status.copied = text;
    var done = function () { hint.textContent = 'kopiert: ' + text; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, function () { CopyByHand(text); done(); });
    } else {
      CopyByHand(text);
      done();
    }
    canvas.focus();
  });

  function CopyByHand(text) {
    var field = document.createElement('textarea');
    field.value = text;
    document.body.appendChild(field);
    field.select();
    document.execCommand('copy');
    field.remove();
  }

  document.getElementById('neustart').addEventListener('click', function () { Start(null); });

  // For the benchmark: milliseconds of one full redraw, the average of count.
  status.timeRedraws = function (count) {
    return run && status.state === 'laeuft' ? run._WebTimeFullRedraws(count) : -1;
  };
  // True when the program has taken every event and shown its latest picture (or has ended).
  status.idle = function () {
    if (status.state === 'beendet') return true;
    return run !== null && status.state === 'laeuft' && run._WebIdle() === 1 && !run.wakePending;
  };

  Fit();
  canvas.focus();
  Promise.all([wasmReady, dataReady]).then(function () { Start(null); }, function (error) {
    Say('Der Diagrammeditor konnte nicht geladen werden: ' + error);
  });
})();
