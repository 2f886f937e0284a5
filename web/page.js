// The page around the editor: loads the program (diagedit.js, diagedit.wasm) and the data files,
// from the server or, opened from the disk, from embedded.js; starts the program with the data
// files in its in-memory file system and shows its pictures in the canvas at a whole number of
// device pixels a pixel; turns the browser's key, mouse and touch events into what the window
// host would hand the program, leaving the browser its own keys; downloads every file the
// program hands over as saved; keeps the board in the browser's storage and offers it back;
// opens a position from the address (?position=), a dropped or chosen file or the clipboard;
// and offers copying, the full screen, the help and the new start after quitting.
'use strict';

(function () {
  var Width = 640, Height = 480;
  var DataFiles = ['small.bit', 'pieces.bit', 'bigfont.fon'];
  var Folder = '/diagrams';
  var StoreKey = 'diagedit.stellung';
  var HelpKey = 'diagedit.hilfe-gesehen';

  var canvas = document.getElementById('bildschirm');
  var context = canvas.getContext('2d', { alpha: false });
  var picture = context.createImageData(Width, Height);
  var message = document.getElementById('meldung');
  var hint = document.getElementById('hinweis');
  var loading = document.getElementById('laden');
  var quitBox = document.getElementById('beendet');
  var area = document.getElementById('flaeche');
  var typing = document.getElementById('tastatur');
  var restoreBox = document.getElementById('wiederherstellen');
  var questionBox = document.getElementById('frage');
  var help = document.getElementById('hilfe');

  // What tests and the benchmark read: the time of the first picture, the pictures shown, the
  // state of the program ("laedt", "startet", "laeuft", "beendet"), the files downloaded.
  var status = { firstFrameMs: -1, frames: 0, state: 'laedt', downloads: [] };
  window.diagedit = status;

  var run = null;          // the running program's module
  var compiled = null;     // the compiled program, kept for new starts
  var dataBytes = null;    // the data files, loaded once
  var buttons = 0;         // mouse buttons down (MouseLeftButton 1, right 2, middle 4)
  var rightAltDown = false;
  var mac = /Mac|iPhone|iPad|iPod/.test(navigator.platform || '');
  var lastText = null;     // the board's position text as last stored
  var storing = false;     // the board goes to the storage at every change
  var messageTask = 0;     // the task whose program messages stand in the message box

  // ---- storage (a browser may refuse it: then nothing is kept)

  function Stored() {
    try {
      var kept = JSON.parse(localStorage.getItem(StoreKey) || 'null');
      return kept && typeof kept.text === 'string' ? kept : null;
    } catch (e) {
      return null;
    }
  }

  function Store(text, unsaved) {
    try {
      localStorage.setItem(StoreKey, JSON.stringify({ text: text, unsaved: unsaved }));
    } catch (e) { /* nothing kept */ }
  }

  // ---- loading

  var received = {};  // bytes received by file
  function ShowProgress() {
    if (status.state !== 'laedt') return;
    var sum = 0;
    Object.keys(received).forEach(function (name) { sum += received[name]; });
    loading.textContent = 'Der Diagrammeditor l\u00e4dt \u2026 ' + Math.round(sum / 1024) + ' kB';
  }

  function LoadError(name, why) {
    return new Error(name + ': ' + why);
  }

  // The response's body as bytes, counted into the loading indicator as they arrive.
  function ReadCounted(name, response) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
    }
    var reader = response.body.getReader();
    var parts = [], length = 0;
    function Next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var bytes = new Uint8Array(length), at = 0;
          parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
          return bytes;
        }
        parts.push(step.value);
        length += step.value.length;
        received[name] = length;
        ShowProgress();
        return Next();
      });
    }
    return Next();
  }

  function Fetch(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) {
        throw LoadError(name, 'der Server antwortet ' + response.status +
                        (response.statusText ? ' (' + response.statusText + ')' : ''));
      }
      return response;
    }, function () {
      throw LoadError(name, 'keine Verbindung zum Server');
    });
  }

  // Streaming compilation where the server sends the program as application/wasm; from the
  // bytes where it sends another type (many do) or the browser has no streaming.
  function LoadProgram() {
    return Fetch('diagedit.wasm').then(function (response) {
      var type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
      if (WebAssembly.compileStreaming && type === 'application/wasm') {
        var spare = response.clone();
        return WebAssembly.compileStreaming(response).catch(function () {
          return ReadCounted('diagedit.wasm', spare).then(Compile);
        });
      }
      return ReadCounted('diagedit.wasm', response).then(Compile);
    });
  }

  function Compile(bytes) {
    return WebAssembly.compile(bytes).catch(function (e) {
      throw LoadError('diagedit.wasm', 'das Programm l\u00e4sst sich nicht \u00fcbersetzen (' +
                      e.message + ')');
    });
  }

  function LoadData() {
    return Promise.all(DataFiles.map(function (name) {
      return Fetch(name).then(function (r) { return ReadCounted(name, r); });
    }));
  }

  // Opened from the disk the browser refuses fetch, but runs scripts: embedded.js holds the
  // program and the data files.
  function LoadEmbedded() {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = 'embedded.js';
      script.onload = resolve;
      script.onerror = function () {
        reject(LoadError('embedded.js', 'die Datei fehlt neben index.html'));
      };
      document.head.appendChild(script);
    }).then(function () {
      var files = window.diageditEmbedded;
      function Bytes(name) {
        var text = atob(files[name]);
        var bytes = new Uint8Array(text.length);
        for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k);
        return bytes;
      }
      return Compile(Bytes('diagedit.wasm')).then(function (module) {
        return [module, DataFiles.map(Bytes)];
      });
    });
  }

  function Load() {
    if (typeof createDiagedit !== 'function') {
      return Promise.reject(LoadError('diagedit.js', 'die Datei fehlt oder ist besch\u00e4digt'));
    }
    if (location.protocol === 'file:') return LoadEmbedded();
    return Promise.all([LoadProgram(), LoadData()]);
  }

  // ---- screen

  // The canvas at the largest whole number of device pixels a VGA pixel that fits the window,
  // placed on whole device pixels; a window narrower than the picture scales it down to fit.
  // Layout keeps sizes and places in 1/64 CSS pixels, which at ratios like 1.25 or 1.5 fall
  // between device pixels: so the canvas keeps its 640 x 480 CSS pixels and a transform, exact
  // in device pixels, moves and enlarges it; its area is given the enlarged height.
  function Fit() {
    var ratio = window.devicePixelRatio || 1;
    var top = area.getBoundingClientRect().top;
    var roomWidth = document.documentElement.clientWidth - 16;
    var roomHeight = Math.max(window.innerHeight - Math.max(top, 0) - 8, 120);
    var factor = Math.floor(Math.min(roomWidth * ratio / Width, roomHeight * ratio / Height) +
                            1e-9);
    var scale = factor >= 1 ? factor / ratio : Math.min(roomWidth / Width, 1);
    area.style.height = Math.ceil(Height * scale) + 'px';
    var rect = area.getBoundingClientRect();
    var left = (document.documentElement.clientWidth - Width * scale) / 2;
    var x = Math.round((rect.left + left) * ratio) / ratio - rect.left;
    var y = Math.ceil(rect.top * ratio - 1e-6) / ratio - rect.top;
    canvas.style.transform = 'translate(' + x + 'px, ' + y + 'px) scale(' + scale + ')';
    status.scale = factor;
  }
  window.addEventListener('resize', Fit);
  document.addEventListener('fullscreenchange', Fit);
  if (window.matchMedia) {
    // A change of the device pixel ratio (browser zoom, another screen) refits the canvas.
    var WatchRatio = function () {
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var once = function () { Fit(); WatchRatio(); };
      if (query.addEventListener) query.addEventListener('change', once, { once: true });
    };
    WatchRatio();
  }

  var storeDue = false;
  function ShowFrame(rgba) {
    picture.data.set(rgba);
    context.putImageData(picture, 0, 0);
    status.frames++;
    // From the start of the page's navigation, the time origin of performance.now().
    if (status.firstFrameMs < 0) status.firstFrameMs = performance.now();
    if (!storeDue) {
      storeDue = true;
      setTimeout(KeepBoard, 0);
    }
  }

  // The board goes to the storage after every change the screen shows.
  function KeepBoard() {
    storeDue = false;
    if (!Running()) return;
    var text = run.UTF8ToString(run._WebPositionText());
    var unsaved = run._WebUnsaved() === 1;
    if (text === lastText && unsaved === status.unsaved && !storing) return;
    lastText = text;
    status.unsaved = unsaved;
    if (storing) Store(text, unsaved);
  }

  // ---- messages: the program's lines of one step replace those of the step before

  function ProgramSays(text) {
    var task = messageTask;
    if (message.dataset.task !== String(task)) {
      message.textContent = '';
      message.className = '';
      message.dataset.task = String(task);
      setTimeout(function () { if (messageTask === task) ++messageTask; }, 0);
    }
    message.textContent += text + '\n';
  }

  function Say(text, note) {
    ++messageTask;
    message.textContent = text ? text + '\n' : '';
    message.className = note ? 'notiz' : '';
    message.dataset.task = '';
  }

  function Hint(text) {
    hint.textContent = text;
    hint.title = text;
  }

  // A question over the canvas; answer(true) for Ja. A new question replaces an open one.
  function Ask(text, answer) {
    document.getElementById('frage-text').textContent = text;
    questionBox.hidden = false;
    var yes = document.getElementById('frage-ja'), no = document.getElementById('frage-nein');
    function Done(result) {
      questionBox.hidden = true;
      yes.onclick = no.onclick = null;
      answer(result);
      if (Running()) canvas.focus();
    }
    yes.onclick = function () { Done(true); };
    no.onclick = function () { Done(false); };
    yes.focus();
  }

  // Runs then() at once, or after a Ja when the board has changes no save has kept.
  function UnlessUnsaved(what, then) {
    if (!Running() || run._WebUnsaved() !== 1) {
      then();
      return;
    }
    Ask('Das Brett hat ungespeicherte \u00c4nderungen. Trotzdem ' + what + '?', function (yes) {
      if (yes) then();
    });
  }

  // ---- the print module: the print formats drawn by the desktop's own code

  var Formats = { png: 2, svg: 3, pdf: 4, eps: 5 };
  var printer = null; // a promise of the print module, loaded on the first drawing
  var PrintData = ['pieces.vec', 'chars.vec', 'caption.vec'];

  function LoadScript(name) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = function () { reject(LoadError(name, 'die Datei fehlt')); };
      document.head.appendChild(script);
    });
  }

  // The module compiled once; each drawing gets an instance of its own, so that every file
  // starts from the same state as the desktop's program does (cairo numbers its surfaces).
  function LoadPrinter() {
    if (printer) return printer;
    var files;
    if (location.protocol === 'file:') {
      files = LoadScript('embedded-print.js').then(function () {
        var kept = window.diagprintEmbedded;
        var Bytes = function (name) {
          var text = atob(kept[name]);
          var bytes = new Uint8Array(text.length);
          for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k);
          return bytes;
        };
        return [Bytes('diagprint.wasm'), PrintData.map(Bytes)];
      });
    } else {
      files = Promise.all([
        Fetch('diagprint.wasm').then(function (r) { return ReadCounted('diagprint.wasm', r); }),
        Promise.all(PrintData.map(function (name) {
          return Fetch(name).then(function (r) { return ReadCounted(name, r); });
        }))]);
    }
    printer = Promise.all([files, LoadScript('diagprint.js')]).then(function (loaded) {
      return WebAssembly.compile(loaded[0][0]).then(function (module) {
        return { module: module, data: loaded[0][1] };
      });
    });
    printer.catch(function () { printer = null; });
    return printer;
  }

  function NewPrinter(loaded) {
    return createDiagprint({
      noExitRuntime: true,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.log(text); },
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(loaded.module, imports).then(function (instance) {
          receive(instance, loaded.module);
        });
        return {};
      },
      preRun: [function (m) {
        m.FS.mkdir(Folder);
        PrintData.forEach(function (name, k) {
          m.FS.writeFile(Folder + '/' + name, loaded.data[k]);
        });
        m.FS.chdir(Folder);
      }],
    });
  }

  // The board of the position text in a format (Formats), as the file's bytes.
  function DrawPrint(text, format) {
    var started = performance.now();
    return LoadPrinter().then(NewPrinter).then(function (m) {
      var size = m.lengthBytesUTF8(text) + 1;
      var at = m._malloc(size);
      m.stringToUTF8(text, at, size);
      var ok = m._PrintDiagram(at, format);
      m._free(at);
      if (!ok) throw new Error('die Zeichnung lie\u00df sich nicht anlegen: ' +
                               m.UTF8ToString(m._PrintWhy()));
      var from = m._PrintBytes();
      status.printMs = performance.now() - started;
      return m.HEAPU8.slice(from, from + m._PrintSize());
    }, function (error) {
      throw new Error('das Druckmodul l\u00e4sst sich nicht laden: ' + error.message);
    });
  }

  // "Bild kopieren": the diagram as the PNG the editor saves, on the clipboard.
  document.getElementById('bild').addEventListener('click', function () {
    var board = BoardNow();
    if (!board) return;
    var item = DrawPrint(board.text, Formats.png).then(function (bytes) {
      return new Blob([bytes], { type: 'image/png' });
    });
    var copied;
    try {
      // The promise goes into the clipboard item at once, while the click still counts.
      copied = navigator.clipboard.write([new ClipboardItem({ 'image/png': item })]);
    } catch (e) {
      copied = item.then(function (blob) {
        return navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
      });
    }
    copied.then(function () { Hint('Bild kopiert'); }, function (error) {
      Say('Das Bild lie\u00df sich nicht kopieren: ' + (error && error.message || error));
    });
    if (Running()) canvas.focus();
  });

  // "Drucken": the diagram alone, as its SVG at its own size (the board 45 mm wide), printed
  // from a frame of its own.
  document.getElementById('drucken').addEventListener('click', function () {
    var board = BoardNow();
    if (!board) return;
    DrawPrint(board.text, Formats.svg).then(function (bytes) {
      var old = document.getElementById('druckrahmen');
      if (old) old.remove();
      var url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      var frame = document.createElement('iframe');
      frame.id = 'druckrahmen';
      frame.style.cssText = 'position: fixed; width: 0; height: 0; border: 0; left: -10px;';
      frame.srcdoc = '<!DOCTYPE html><html><head><style>@page { margin: 20mm; } ' +
        'body { margin: 0; }</style></head><body><img id="diagramm" src="' + url +
        '"></body></html>';
      frame.onload = function () {
        var image = frame.contentDocument.getElementById('diagramm');
        var go = function () {
          status.printed = frame.contentWindow.document.body.innerHTML;
          frame.contentWindow.focus();
          frame.contentWindow.print();
        };
        if (image.complete) go(); else image.onload = go;
      };
      document.body.appendChild(frame);
    }, function (error) { Say(error.message); });
  });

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
    status.downloadMs = performance.now();
  }

  // ---- starting the program

  // Starts the program. how: {file: {name, bytes}} a file to open, {text} a position text,
  // {keep: {text, unsaved}} the board to go back to when the file or text cannot be opened,
  // {unsaved} the board counts as unsaved, {keepMessages} the messages stay; with neither file
  // nor text the position of the address is opened.
  function Start(how) {
    how = how || {};
    if (run) {
      run.abandoned = true;
      run = null;
    }
    if (!how.keepMessages) Say('');
    Hint('');
    quitBox.hidden = true;
    canvas.hidden = area.hidden = false;
    Fit();
    buttons = 0;
    status.state = 'startet';
    var args = [];
    var fileName = null;
    if (how.file) {
      // A file named like a data file goes into a folder of its own so as not to replace it.
      fileName = DataFiles.indexOf(how.file.name) >= 0 ? 'geoeffnet/' + how.file.name
                                                       : how.file.name;
      args = ['--', fileName];
    } else if (typeof how.text === 'string') {
      args = ['--position=' + how.text];
    } else {
      var position = AddressPosition();
      if (position !== null) args = ['--position=' + position];
    }
    var module = {
      arguments: args,
      noExitRuntime: false,
      fixedTicks: window.diageditFixedTicks,
      print: function (text) { console.log(text); },
      printErr: ProgramSays,
      showFrame: ShowFrame,
      drawPrint: function (text, format) {
        return DrawPrint(text, format).catch(function (error) {
          ProgramSays('diagedit: ' + error.message);
          throw error;
        });
      },
      fileSaved: function (name, bytes) {
        if (module.abandoned) return;
        Download(name, bytes);
        Hint('gespeichert: ' + name);
      },
      // The editor sets the display at its start and goes back to text mode at its end.
      displayChanged: function (open) {
        if (open) {
          Opened();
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
        if (how.file) {
          if (fileName.indexOf('/') >= 0) FS.mkdir(Folder + '/geoeffnet');
          FS.writeFile(Folder + '/' + fileName, how.file.bytes);
        }
        FS.chdir(Folder);
      }],
    };
    function Opened() {
      if (module.abandoned) return;
      if (module._WebOpenFailed() === 1 && how.keep) {
        // What could not be opened leaves the board as it was; its message stays.
        Start({ text: how.keep.text, unsaved: how.keep.unsaved, keepMessages: true });
        return;
      }
      // A position that opened with remarks: they are notes, not errors.
      if (module._WebOpenFailed() !== 1 && !how.keepMessages && message.textContent !== '') {
        message.className = 'notiz';
      }
      if (how.unsaved) module._WebMarkUnsaved();
      status.state = 'laeuft';
      status.unsaved = module._WebUnsaved() === 1;
      if (document.activeElement === document.body || document.activeElement === null ||
          document.activeElement === document.getElementById('neustart')) {
        canvas.focus();
      }
      KeepBoard();
    }
    function Ended() {
      if (module.abandoned || status.state === 'beendet') return;
      status.state = 'beendet';
      canvas.hidden = area.hidden = true;
      quitBox.hidden = false;
      document.getElementById('neustart').focus();
    }
    run = module;
    createDiagedit(module);
  }

  // The position of the address: ?position=TEXT, percent-encoded, where "+" stays "+".
  function AddressPosition() {
    var fields = location.search.replace(/^\?/, '').split('&');
    for (var k = 0; k < fields.length; ++k) {
      if (fields[k].indexOf('position=') !== 0) continue;
      var raw = fields[k].slice('position='.length);
      try {
        return decodeURIComponent(raw);
      } catch (e) {
        return raw;
      }
    }
    return null;
  }

  function BoardNow() {
    if (Running()) {
      return { text: run.UTF8ToString(run._WebPositionText()), unsaved: run._WebUnsaved() === 1 };
    }
    return lastText !== null ? { text: lastText, unsaved: !!status.unsaved } : null;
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

  // An element of the page that takes Enter and Space itself.
  function OnControl() {
    var e = document.activeElement;
    if (!e || e === canvas || e === typing || e === document.body) return false;
    return /^(BUTTON|INPUT|A|SUMMARY|SELECT|TEXTAREA)$/.test(e.tagName);
  }

  // Keys the editor leaves to the browser: Ctrl and Cmd combinations (zoom, find, print,
  // reload, copy, paste), Tab between the page's elements, Enter and Space on them.
  function BrowserKey(e, rightAlt) {
    if (e.metaKey) return true;
    if (e.ctrlKey && !e.altKey && !rightAlt) return true;
    if (e.key === 'Tab' || e.code === 'Tab') return !e.altKey;
    if ((e.key === 'Enter' || e.key === ' ') && OnControl()) return true;
    // An on-screen keyboard's key that names no key: its text comes as input.
    if (e.key === 'Unidentified' || e.key === 'Process' || e.isComposing) return true;
    return false;
  }

  function SendKey(usage, key, mods, code) {
    // The letter the layout puts on the key; with Alt held some systems report another
    // character (Option on a Mac), so then the key's own letter counts.
    var letter = 0;
    if (/^[a-zA-Z]$/.test(key)) {
      letter = key.toLowerCase().charCodeAt(0);
    } else if ((mods & (2 | 4 | 8)) && /^Key[A-Z]$/.test(code)) {
      letter = code.toLowerCase().charCodeAt(3);
    }
    run._WebKeyDown(usage, letter, mods, TextOf(key));
    run.wakeHost();
  }

  function OnKeyDown(e) {
    if (e.code === 'AltRight') rightAltDown = true;
    if (e.key === 'Enter') status.enterMs = performance.now();
    if (!Running()) return;
    var altGraph = e.getModifierState && e.getModifierState('AltGraph');
    // Right Alt is AltGr on many layouts: held, it takes part as the window host's Right Alt
    // does, whether the browser reports it as Alt, as AltGraph or as neither. On a Mac both
    // Option keys type what the layout gives, as AltGr does.
    var rightAlt = altGraph || rightAltDown || (mac && e.altKey);
    if (BrowserKey(e, rightAlt)) return;
    e.preventDefault();
    e.stopPropagation();
    var mods = 0;
    if (e.shiftKey) mods |= 1;
    if (e.ctrlKey && !altGraph) mods |= 2;
    if (e.altKey && !rightAlt) mods |= 4;
    if (rightAlt) mods |= 8;
    if (e.getModifierState && e.getModifierState('NumLock')) mods |= 16;
    SendKey(UsageOf(e.code), e.key, mods, e.code);
  }

  function OnKeyUp(e) {
    if (e.code === 'AltRight') rightAltDown = false;
    if (!Running()) return;
    if (!e.metaKey && !e.ctrlKey && e.key !== 'Tab') e.preventDefault();
  }

  window.addEventListener('keydown', OnKeyDown, true);
  window.addEventListener('keyup', OnKeyUp, true);
  window.addEventListener('keypress', function (e) {
    if (Running() && !e.metaKey && !e.ctrlKey && !OnControl()) e.preventDefault();
  }, true);
  window.addEventListener('blur', function () {
    buttons = 0;
    rightAltDown = false;
    if (Running()) {
      run._WebFocusLost();
      run.wakeHost();
    }
  });

  // The on-screen keyboard types into the text input behind the canvas: what it inserts is
  // typed, its deletion is Backspace, and the input stays empty.
  typing.addEventListener('input', function (e) {
    if (Running()) {
      if (e.inputType === 'deleteContentBackward') {
        SendKey(Usage.Backspace, 'Backspace', 0, 'Backspace');
      } else if (e.inputType === 'insertLineBreak') {
        SendKey(Usage.Enter, 'Enter', 0, 'Enter');
      } else {
        Array.from(e.data || typing.value).forEach(function (ch) { SendKey(0, ch, 0, ''); });
      }
    }
    typing.value = '';
  });

  // ---- mouse and touch

  var ButtonBit = [1, 4, 2]; // event.button 0 left, 1 middle, 2 right

  function CanvasPixel(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((clientX - r.left) * Width / r.width),
            Math.floor((clientY - r.top) * Height / r.height)];
  }

  function SendMouseAt(x, y) {
    if (!Running()) return;
    run._WebMouse(x, y, buttons);
    run.wakeHost();
  }

  function SendMouse(e) {
    var p = CanvasPixel(e.clientX, e.clientY);
    SendMouseAt(p[0], p[1]);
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

  // A tap is a left click, a press held for LongPressMs a right click. Afterwards the pointer
  // goes to the corner of the screen, out of the way, and the text input behind the canvas
  // takes the focus, so that the on-screen keyboard can type commands and names.
  var LongPressMs = 500;
  var touch = null; // {id, x, y, timer, right}

  function TouchPress(bit) {
    buttons = 0;
    SendMouseAt(touch.x, touch.y);
    buttons = bit;
    SendMouseAt(touch.x, touch.y);
  }

  canvas.addEventListener('pointerdown', function (e) {
    if (e.pointerType !== 'touch' || touch) return;
    e.preventDefault();
    var p = CanvasPixel(e.clientX, e.clientY);
    touch = { id: e.pointerId, x: p[0], y: p[1], right: false };
    touch.timer = setTimeout(function () {
      if (!touch) return;
      touch.right = true;
      TouchPress(2);
    }, LongPressMs);
  });
  function TouchEnd(e) {
    if (!touch || e.pointerId !== touch.id) return;
    clearTimeout(touch.timer);
    if (!touch.right && e.type === 'pointerup') TouchPress(1);
    buttons = 0;
    SendMouseAt(touch.x, touch.y);
    SendMouseAt(Width - 1, Height - 1);
    touch = null;
    typing.focus({ preventScroll: true });
  }
  window.addEventListener('pointerup', TouchEnd);
  window.addEventListener('pointercancel', TouchEnd);
  // No mouse events made up from the touches, no scrolling or zooming from them.
  canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
  canvas.addEventListener('touchend', function (e) { e.preventDefault(); }, { passive: false });

  // ---- opening files and texts, copying, starting again

  // The editor reads at most 4 MiB of a position file and refuses a longer one; a few bytes
  // beyond that are all it needs to see, so a huge file is never read whole into the page.
  var ReadLimit = (4 << 20) + 16;

  function OpenFile(file) {
    UnlessUnsaved('\u201e' + file.name + '\u201c \u00f6ffnen', function () {
      file.slice(0, ReadLimit).arrayBuffer().then(function (buffer) {
        Start({ file: { name: file.name, bytes: new Uint8Array(buffer) }, keep: BoardNow() });
      }, function (error) {
        // As the desktop editor says it of a file it cannot read.
        Say('diagedit: ' + file.name + ': ' + (error && error.message ? error.message : error));
      });
    });
  }

  function OpenText(text) {
    UnlessUnsaved('die eingef\u00fcgte Stellung \u00f6ffnen', function () {
      Start({ text: text, keep: BoardNow() });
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
  // Ctrl+V and Cmd+V with a position text on the clipboard open it.
  document.addEventListener('paste', function (e) {
    var text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    if (!text || !text.trim() || status.state === 'laedt') return;
    e.preventDefault();
    OpenText(text.replace(/\s+$/, ''));
  });

  function CopyText(text, what) {
    var done = function () { Hint('kopiert: ' + (what || text)); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, function () { CopyByHand(text); done(); });
    } else {
      CopyByHand(text);
      done();
    }
  }

  function CopyByHand(text) {
    var field = document.createElement('textarea');
    field.value = text;
    document.body.appendChild(field);
    field.select();
    document.execCommand('copy');
    field.remove();
  }

  // After quitting the buttons copy the board the editor had last.
  document.getElementById('kopieren').addEventListener('click', function () {
    var board = BoardNow();
    if (!board) return;
    status.copied = board.text;
    CopyText(board.text);
    if (Running()) canvas.focus();
  });

  // The address that opens exactly this board.
  document.getElementById('link').addEventListener('click', function () {
    var board = BoardNow();
    if (!board) return;
    var address = location.href.replace(/[?#].*$/, '') + '?position=' +
      encodeURIComponent(board.text);
    status.copied = address;
    CopyText(address);
    if (Running()) canvas.focus();
  });

  document.getElementById('vollbild').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  });

  document.getElementById('neustart').addEventListener('click', function () { Start(); });

  // The help is open at the first visit and folded away at the later ones.
  try {
    help.open = !localStorage.getItem(HelpKey);
    localStorage.setItem(HelpKey, '1');
  } catch (e) {
    help.open = true;
  }
  help.addEventListener('toggle', Fit);

  // Leaving the page with unsaved changes asks first.
  window.addEventListener('beforeunload', function (e) {
    if (Running() && run._WebUnsaved() === 1) {
      e.preventDefault();
      e.returnValue = '';
      return '';
    }
  });

  // For the benchmark: milliseconds of one full redraw, the average of count.
  status.timeRedraws = function (count) {
    return Running() ? run._WebTimeFullRedraws(count) : -1;
  };
  // The board now (or as the editor had it last): its position text, and whether it is unsaved.
  status.text = function () {
    var board = BoardNow();
    return board ? board.text : null;
  };
  status.unsavedNow = function () {
    var board = BoardNow();
    return !!board && board.unsaved;
  };
  // True when the program has taken every event and shown its latest picture (or has ended).
  status.idle = function () {
    if (status.state === 'beendet') return true;
    return Running() && run._WebIdle() === 1 && !run.wakePending;
  };

  // The board kept from the last visit is offered back; until the answer nothing is stored
  // over it.
  function OfferStored() {
    var kept = Stored();
    if (!kept || kept.text === lastText) {
      storing = true;
      return;
    }
    restoreBox.hidden = false;
    function Answer(yes) {
      restoreBox.hidden = true;
      storing = true;
      if (yes) {
        UnlessUnsaved('die letzte Stellung wiederherstellen', function () {
          Start({ text: kept.text, unsaved: true, keep: BoardNow() });
        });
      } else if (Running()) {
        KeepBoard();
      }
      if (Running()) canvas.focus();
    }
    document.getElementById('wiederherstellen-ja').onclick = function () { Answer(true); };
    document.getElementById('wiederherstellen-nein').onclick = function () { Answer(false); };
  }

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  Fit();
  canvas.focus();
  ShowProgress();
  Load().then(function (loaded) {
    compiled = loaded[0];
    dataBytes = loaded[1];
    loading.hidden = true;
    Fit();
    Start();
    // The empty board of a fresh start is no board to offer back.
    lastText = null;
    var first = setInterval(function () {
      if (!Running()) return;
      clearInterval(first);
      lastText = run.UTF8ToString(run._WebPositionText());
      OfferStored();
    }, 10);
  }, function (error) {
    loading.textContent = 'Der Diagrammeditor konnte nicht geladen werden: ' +
      (error && error.message ? error.message : error);
    status.state = 'fehler';
    status.loadError = loading.textContent;
  });
})();
