// page.js -- the page around the suite's canvas: loading and its failures, the canvas's
// scale and full screen, the web backend's drawing and waits, touch, the keyboard's way
// to the page's controls, and the suite's home in the browser's storage with upload,
// download, delete and reset.
(function () {
  const params = new URLSearchParams(location.search);
  const SEED = '/seed'; // the suite's files as built, packed with the page
  // The suite's own files in its home, in lower case, and what each must be.
  const SUITE_FILES = {
    'tilka.pal': 'a palette the suite can read',
    'tilka.qbf': 'a font of 732 bytes',
    'bgtile.til': 'a 15 x 15 picture',
    'palbar.til': 'a picture of the palette bar\'s size',
    'tilka.gfx': 'a picture holding the button pictures',
    'mapmaker.inf': 'a map settings file',
  };
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const fileList = document.getElementById('files');
  Module.canvas = canvas;

  // Texts too long for their place are cut with an ellipsis by the style; the whole text
  // is the tooltip.
  function say(text) {
    statusLine.textContent = text;
    statusLine.title = text;
  }

  // --- loading: progress, and a plain sentence with Retry when a part does not come -----
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  let started = false;
  function failed(sentence) {
    if (started) return;
    window.tilkaFailed(sentence);
  }
  const AGAIN = ' Check the connection and try again.';
  // The program, fetched here to show its progress: a copy of the response is counted
  // while the browser compiles the response itself as it streams in.
  function count(response) {
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!total || !response.body) return;
    progress.max = total;
    let seen = 0;
    const reader = response.clone().body.getReader();
    (function next() {
      reader.read().then(function (part) {
        if (part.done) return;
        seen += part.value.length;
        progress.value = Math.min(seen, total);
        next();
      }, function () {});
    })();
  }
  function fetchProgram() {
    return fetch('tilka.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('status ' + response.status);
      return response;
    });
  }
  Module.instantiateWasm = function (imports, done) {
    fetchProgram()
      .then(function (response) {
        if (!WebAssembly.instantiateStreaming) throw new Error('no streaming');
        count(response);
        return WebAssembly.instantiateStreaming(response, imports);
      })
      .catch(function () {
        return fetchProgram().then(function (response) {
          return response.arrayBuffer();
        }).then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        });
      })
      .then(function (result) {
        done(result.instance, result.module);
      }, function (e) {
        console.error('Tilka: the program did not load:', e);
        failed('The program (tilka.wasm) could not be loaded.' + AGAIN);
      });
    return {};
  };
  window.addEventListener('error', function (e) {
    if (String(e.message).includes('tilka.data')) failed('The suite\'s files (tilka.data) could not be loaded.' + AGAIN);
  });

  // --- the canvas: the largest whole scale in device pixels, pixels kept square ---------
  function fit() {
    const full = document.fullscreenElement === stage;
    const ratio = window.devicePixelRatio || 1;
    const w = (full ? screen.width : stage.clientWidth) * ratio;
    const h = (full ? screen.height : stage.clientHeight) * ratio;
    const f = Math.max(1, Math.floor(Math.min(w / 320, h / 200)));
    // Each suite pixel is f device pixels, and the canvas starts on a whole device pixel.
    const r = full ? {left: 0, top: 0} : stage.getBoundingClientRect();
    function margin(start, room) {
      const at = start * ratio;
      let target = Math.floor(at + Math.max(0, room) / 2);
      if (target < at) target = Math.ceil(at);
      return (target - at) / ratio + 'px';
    }
    canvas.style.width = (320 * f) / ratio + 'px';
    canvas.style.height = (200 * f) / ratio + 'px';
    canvas.style.marginLeft = margin(r.left, w - 320 * f);
    canvas.style.marginTop = margin(r.top, h - 200 * f);
  }
  let ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener('change', onRatio);
    ratioQuery = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    ratioQuery.addEventListener('change', onRatio);
  }
  function onRatio() {
    watchRatio();
    fit();
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.ResizeObserver) {
    const observer = new ResizeObserver(fit);
    observer.observe(stage);
    // The canvas's size in device pixels changes with the ratio too (a zoom, another screen).
    try {
      observer.observe(canvas, {box: 'device-pixel-content-box'});
    } catch (e) {}
  }
  watchRatio();
  fit();

  Module.tilkaToggleFullscreen = function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(function () {});
  };
  canvas.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });

  let context = null;
  let image = null;
  Module.tilkaFrames = 0;
  Module.tilkaInputWaits = 0;
  Module.tilkaPresent = function (pixels, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      context = null;
    }
    if (!context) context = canvas.getContext('2d', {alpha: false});
    if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    if (!Module.tilkaFirstFrameAt) Module.tilkaFirstFrameAt = performance.now();
    ++Module.tilkaFrames;
  };

  // --- waits: a timer, ended early by an event ----------------------------------------
  let wake = null;
  // Module.tilkaIdle is true while the suite waits for input with nothing else to do.
  Module.tilkaIdle = false;
  Module.tilkaWait = function (ms, idle) {
    Module.tilkaIdle = !!idle;
    return new Promise(function (resolve) {
      const timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        wake = null;
        Module.tilkaIdle = false;
        resolve();
      }
      wake = done;
    });
  };
  Module.tilkaWake = function () {
    if (wake) wake();
  };
  // "?lock=off" keeps the pointer free (absolute positions only); so does touch.
  let touched = false;
  Module.tilkaLockWanted = function () {
    return params.get('lock') !== 'off' && !touched;
  };

  // --- touch: a tap is a left click, a long press or a two-finger tap a right click ------
  const LONG_PRESS_MS = 500;
  function mouse(type, x, y, button) {
    canvas.dispatchEvent(new MouseEvent(type, {bubbles: true, clientX: x, clientY: y, button: button}));
  }
  let press = null;
  function showKeys() {
    if (touched) return;
    touched = true;
    document.getElementById('keys').hidden = false;
  }
  canvas.addEventListener('touchstart', function (e) {
    e.preventDefault();
    showKeys();
    canvas.focus();
    const t = e.touches[0];
    if (e.touches.length >= 2) {
      if (press) clearTimeout(press.timer);
      press = {x: t.clientX, y: t.clientY, button: 2, timer: null};
      return;
    }
    press = {x: t.clientX, y: t.clientY, button: 0, timer: null};
    mouse('mousemove', t.clientX, t.clientY, 0);
    press.timer = setTimeout(function () {
      if (press) press.button = 2;
    }, LONG_PRESS_MS);
  }, {passive: false});
  canvas.addEventListener('touchmove', function (e) {
    e.preventDefault();
  }, {passive: false});
  canvas.addEventListener('touchend', function (e) {
    e.preventDefault();
    if (!press || e.touches.length > 0) return;
    const p = press;
    press = null;
    clearTimeout(p.timer);
    mouse('mousemove', p.x, p.y, 0);
    mouse('mousedown', p.x, p.y, p.button);
    // The suite sees the button down before it is released.
    setTimeout(function () {
      mouse('mouseup', p.x, p.y, p.button);
    }, 60);
  }, {passive: false});
  window.addEventListener('touchstart', showKeys, {passive: true, once: true});
  if (matchMedia('(pointer: coarse)').matches) showKeys();
  // The on-screen keys: each sends its key to the suite as the keyboard would.
  for (const b of document.querySelectorAll('#keys button')) {
    b.addEventListener('mousedown', function (e) {
      e.preventDefault();
    });
    b.addEventListener('click', function () {
      document.dispatchEvent(new KeyboardEvent('keydown', {key: b.dataset.key, bubbles: true}));
    });
  }

  // --- the keyboard's way to the page's controls ---------------------------------------
  // The suite takes every key on the canvas (Tab too); Ctrl+. goes to the bar, and Esc
  // or a click on the canvas goes back. Keys meant for the bar's controls stay theirs.
  const bar = document.getElementById('bar');
  window.addEventListener('keydown', function (e) {
    if (e.ctrlKey && e.key === '.') {
      e.preventDefault();
      document.getElementById('fullscreen').focus();
    }
  }, true);
  bar.addEventListener('keydown', function (e) {
    e.stopPropagation();
    if (e.key === 'Escape') {
      e.preventDefault();
      canvas.focus();
    }
  });

  // --- the home ---------------------------------------------------------------------------
  // "?home=/other" keeps another home apart from "/tilka" in the same browser; a name
  // among the page's own folders (the suite's files, the system's) is not taken.
  let HOME = '/tilka';
  const asked = params.get('home') || '';
  function homeRefused(path) {
    if (!/^(\/[^\/]+)+$/.test(path) || /\/\.\.?(\/|$)/.test(path)) return true;
    const top = path.split('/')[1];
    return top === SEED.slice(1) || FS.readdir('/').includes(top);
  }

  const STORE = 'FILE_DATA'; // the store and layout of earlier pages' homes, kept as they were
  let db = null; // the browser's storage of the home; null when it keeps nothing
  let known = new Map(); // path -> what was kept of it: {sig: local signature, at: stored time}
  let queue = Promise.resolve();
  let channel = null;

  function isDir(path) {
    try {
      return FS.isDir(FS.stat(path).mode);
    } catch (e) {
      return false;
    }
  }

  function exists(path) {
    try {
      FS.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  // What marks a version of a file: it changes with every write or replacement.
  function signature(path) {
    try {
      const s = FS.stat(path);
      return FS.isDir(s.mode) ? 'dir' : s.ino + ':' + s.mtime.getTime() + ':' + s.size;
    } catch (e) {
      return null;
    }
  }

  // Every entry of the home with its signature.
  function scan(dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const sig = signature(path);
      out.set(path, sig);
      if (sig === 'dir') scan(path, out);
    }
    return out;
  }

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () {
        resolve(r.result);
      };
      r.onerror = function (e) {
        e.preventDefault();
        reject(r.error);
      };
    });
  }

  function finished(t) {
    return new Promise(function (resolve, reject) {
      t.oncomplete = resolve;
      t.onabort = t.onerror = function (e) {
        if (e) e.preventDefault();
        reject(t.error || new Error('the keeping was stopped'));
      };
    });
  }

  function openStorage(name) {
    return new Promise(function (resolve) {
      let r;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) return resolve(null);
        r = indexedDB.open(name, 21);
      } catch (e) {
        return resolve(null);
      }
      r.onupgradeneeded = function () {
        const store = r.result.objectStoreNames.contains(STORE)
          ? r.transaction.objectStore(STORE)
          : r.result.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      r.onsuccess = function () {
        resolve(r.result);
      };
      r.onerror = function (e) {
        e.preventDefault();
        resolve(null);
      };
      r.onblocked = function () {
        resolve(null);
      };
    });
  }

  // The kept entries' paths and stored times.
  async function keptTimes() {
    const t = db.transaction([STORE], 'readonly');
    const store = t.objectStore(STORE);
    const out = new Map();
    const cursorDone = new Promise(function (resolve, reject) {
      const c = store.index('timestamp').openKeyCursor();
      c.onsuccess = function () {
        const cursor = c.result;
        if (!cursor) return resolve();
        out.set(cursor.primaryKey, cursor.key.getTime());
        cursor.continue();
      };
      c.onerror = function () {
        reject(c.error);
      };
    });
    await cursorDone;
    return out;
  }

  // Puts a kept entry into the home as it was kept.
  function restore(path, entry) {
    if (FS.isDir(entry.mode)) {
      if (!isDir(path)) FS.mkdirTree(path);
    } else {
      const parent = path.slice(0, path.lastIndexOf('/'));
      if (!isDir(parent)) FS.mkdirTree(parent);
      if (isDir(path)) return;
      FS.writeFile(path, entry.contents);
      FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
    }
  }

  function removeLocal(path) {
    try {
      if (isDir(path)) FS.rmdir(path);
      else FS.unlink(path);
      return true;
    } catch (e) {
      return false; // a folder that still holds files stays
    }
  }

  // Takes into the home what other tabs (or visits) kept since this tab last looked: new
  // and changed files, and deletions, unless this tab changed the same file itself.
  async function takeOthers() {
    const times = await keptTimes();
    const load = [];
    for (const item of times) {
      const path = item[0];
      const at = item[1];
      if (path !== HOME && !path.startsWith(HOME + '/')) continue;
      const k = known.get(path);
      const sig = signature(path);
      if (k && k.at === at) continue;
      const untouched = k ? sig === k.sig : sig === null;
      if (untouched) load.push(path);
    }
    let changed = load.length > 0;
    load.sort(); // folders before the files in them
    if (load.length) {
      const store = db.transaction([STORE], 'readonly').objectStore(STORE);
      const entries = await Promise.all(load.map(function (path) {
        return request(store.get(path));
      }));
      load.forEach(function (path, i) {
        const entry = entries[i];
        if (!entry) return;
        restore(path, entry);
        known.set(path, {sig: signature(path), at: times.get(path)});
      });
    }
    const gone = Array.from(known.keys()).filter(function (path) {
      return !times.has(path);
    }).sort().reverse();
    for (const path of gone) {
      if (signature(path) === known.get(path).sig && removeLocal(path)) changed = true;
      known.delete(path);
    }
    return changed;
  }

  // The first look at the kept home: every entry, in one read.
  async function takeAll() {
    const store = db.transaction([STORE], 'readonly').objectStore(STORE);
    const keys = request(store.getAllKeys());
    const entries = await request(store.getAll());
    // Both in the order of the paths: folders before the files in them.
    (await keys).forEach(function (path, i) {
      if (path !== HOME && !path.startsWith(HOME + '/')) return;
      restore(path, entries[i]);
      known.set(path, {sig: signature(path), at: entries[i].timestamp.getTime()});
    });
  }

  // Keeps what this tab changed in the home since it last kept or took: each new or
  // changed file written, each file it deleted deleted; nothing else is touched, so two
  // tabs on one home keep each other's files. False when the storage is full or
  // refused; what was changed is then back as it was last kept.
  async function keepChanged() {
    if (!db) return false;
    const now = scan(HOME, new Map());
    const put = [];
    for (const item of now) {
      const path = item[0];
      const sig = item[1];
      const k = known.get(path);
      if (!k || k.sig !== sig) put.push(path);
    }
    const removed = Array.from(known.keys()).filter(function (path) {
      return !now.has(path);
    });
    if (!put.length && !removed.length) return true;
    const entries = new Map();
    try {
      const t = db.transaction([STORE], 'readwrite');
      const store = t.objectStore(STORE);
      const done = finished(t);
      done.catch(function () {});
      try {
        for (const path of put) {
          const s = FS.stat(path);
          const entry = FS.isDir(s.mode)
            ? {timestamp: s.mtime, mode: s.mode}
            : {timestamp: s.mtime, mode: s.mode, contents: FS.readFile(path)};
          entries.set(path, entry);
          store.put(entry, path);
        }
        for (const path of removed) store.delete(path);
      } catch (e) {
        t.abort();
        throw e;
      }
      await done;
    } catch (e) {
      console.error('Tilka: the browser did not keep the files:', e);
      await putBack(put, removed);
      return false;
    }
    for (const path of put) known.set(path, {sig: now.get(path), at: entries.get(path).timestamp.getTime()});
    for (const path of removed) known.delete(path);
    if (channel) channel.postMessage('kept');
    return true;
  }

  // After a failed keeping: the changed and deleted entries as they were last kept.
  async function putBack(put, removed) {
    try {
      const store = db.transaction([STORE], 'readonly').objectStore(STORE);
      const paths = put.concat(removed).sort();
      const entries = await Promise.all(paths.map(function (path) {
        return request(store.get(path));
      }));
      for (const path of paths.slice().reverse())
        if (!entries[paths.indexOf(path)] && exists(path)) {
          removeLocal(path);
          known.delete(path);
        }
      paths.forEach(function (path, i) {
        const entry = entries[i];
        if (!entry) return;
        restore(path, entry);
        known.set(path, {sig: signature(path), at: entry.timestamp.getTime()});
      });
    } catch (e) {
      console.error('Tilka: the kept files could not be read back:', e);
    }
  }

  // One keeping or taking at a time.
  function inTurn(work) {
    const run = queue.then(work);
    queue = run.then(function () {}, function () {});
    return run;
  }

  // Each keeping: a folder of the disk opened into the home gets its changed files first
  // (folder.js); a file that could not be written there fails the keeping too.
  let diskFailed = false; // the last keeping failed for a file of an opened folder
  function keep() {
    return inTurn(async function () {
      const written = Module.tilkaWriteThrough ? await Module.tilkaWriteThrough() : true;
      const ok = await keepChanged();
      diskFailed = !written;
      return ok && written;
    });
  }

  function takeOthersNow() {
    if (!db) return;
    inTurn(takeOthers).then(function (changed) {
      if (changed) listFiles();
    }, function (e) {
      console.error('Tilka: the kept files could not be read:', e);
    });
  }

  Module.tilkaKeep = async function () {
    const ok = await keep();
    if (!ok && diskFailed) say('A file of an opened folder could not be written to the disk: it keeps what it held.');
    else if (!ok) say('The browser\'s storage is full or refused: the last change was not kept.');
    listFiles();
    return ok;
  };

  // Puts back every file of `from` that `to` lacks; nothing there is overwritten.
  function copyMissing(from, to) {
    let added = 0;
    if (!isDir(from)) return 0;
    if (!exists(to)) FS.mkdir(to);
    for (const name of FS.readdir(from)) {
      if (name === '.' || name === '..' || name === '.stamp') continue;
      const a = from + '/' + name;
      const b = to + '/' + name;
      if (isDir(a)) added += copyMissing(a, b);
      else if (!exists(b)) {
        FS.writeFile(b, FS.readFile(a));
        ++added;
      }
    }
    return added;
  }

  Module.tilkaOpenHome = async function () {
    let note = '';
    if (asked && homeRefused(asked)) note = asked + ' is one of the page\'s own folders; the home is ' + HOME + '. ';
    else if (asked) HOME = asked;
    FS.mkdirTree(HOME);
    db = await openStorage(HOME);
    if (db) {
      try {
        await takeAll();
      } catch (e) {
        console.error('Tilka: the kept files could not be read:', e);
        db = null;
      }
    }
    if (copyMissing(SEED, HOME) > 0 && db && !(await keepChanged())) db = null;
    if (!db) say(note + 'This browser keeps no files for this page: saving shows an error.');
    else {
      if (note) say(note);
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
      // Other tabs on this home: their files are seen when they keep, and on coming back.
      if (window.BroadcastChannel) {
        channel = new BroadcastChannel('tilka:' + HOME);
        channel.onmessage = takeOthersNow;
      }
      window.addEventListener('focus', takeOthersNow);
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'visible') takeOthersNow();
      });
    }
    FS.chdir(HOME);
    listFiles();
    started = true;
    loading.hidden = true;
    for (const b of bar.querySelectorAll('button, select')) b.disabled = false;
    Module.tilkaHome = HOME;
    Module.tilkaHomeReady = true;
    // The site is cached for offline use once the suite is up, not while it loads.
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      setTimeout(function () {
        navigator.serviceWorker.register('sw.js').catch(function () {});
      }, 2000);
  };

  // Every file of the home, as paths below it ("." names too, but not the temporary
  // files of a write under way).
  function homeFiles(dir, prefix, out) {
    for (const name of FS.readdir(dir).sort()) {
      if (name === '.' || name === '..' || /^\..*\.(tilka-[A-Za-z0-9]{6}|upload)$/.test(name)) continue;
      const path = dir + '/' + name;
      if (isDir(path)) homeFiles(path, prefix + name + '/', out);
      else out.push(prefix + name);
    }
    return out;
  }

  function listFiles() {
    if (!exists(HOME)) return;
    const chosen = fileList.value;
    fileList.textContent = '';
    for (const name of homeFiles(HOME, '', [])) {
      const option = document.createElement('option');
      option.value = option.textContent = option.title = name;
      fileList.appendChild(option);
    }
    if (chosen) fileList.value = chosen;
    fileList.title = fileList.value || 'A file of the home';
  }
  fileList.addEventListener('focus', listFiles);
  fileList.addEventListener('change', function () {
    fileList.title = fileList.value;
  });

  // The file browser's current directory when it is in the home, else the home.
  function uploadDir() {
    const cwd = FS.cwd();
    return cwd === HOME || cwd.startsWith(HOME + '/') ? cwd : HOME;
  }

  // Why a file may not be put at `path` (its name given as `name`), or '' when it may.
  function refusal(name, dir, data) {
    const parts = name.split('/');
    if (parts.some(function (p) {
      return p === '' || p === '.' || p === '..';
    })) return 'not a file name';
    const path = dir + '/' + name;
    if (isDir(path)) return 'a folder has that name';
    const parent = path.slice(0, path.lastIndexOf('/'));
    const suiteFile = parent === HOME ? parts[parts.length - 1].toLowerCase() : '';
    if (SUITE_FILES[suiteFile] && !suiteTakes(suiteFile, data))
      return 'the suite\'s own ' + suiteFile + ' must be ' + SUITE_FILES[suiteFile];
    return '';
  }

  function suiteTakes(suiteFile, data) {
    const name = _malloc(suiteFile.length + 1);
    const bytes = _malloc(Math.max(1, data.length));
    try {
      stringToUTF8(suiteFile, name, suiteFile.length + 1);
      HEAPU8.set(data, bytes);
      return _tilka_suite_takes(name, bytes, data.length) === 1;
    } finally {
      _free(bytes);
      _free(name);
    }
  }

  // Puts files into the home: `files` is a list of {name, data} (data a Uint8Array; a name
  // may hold "/" for a file in a folder below `dir`), `dir` the file browser's directory
  // when it is in the home, else the home. The suite's own files are taken only as the
  // suite takes them when it starts; an existing file is replaced only after a question;
  // each file refused is named with its reason. Resolves to {put, refused, kept}.
  async function putFiles(files, dir) {
    dir = dir || uploadDir();
    const put = [];
    const refused = [];
    const replacing = [];
    for (const file of files) {
      const why = refusal(file.name, dir, file.data);
      if (why) refused.push(file.name + ' (' + why + ')');
      else {
        put.push(file);
        if (exists(dir + '/' + file.name)) replacing.push(file.name);
      }
    }
    let chosen = put;
    if (replacing.length &&
        !confirm('Replace ' + (replacing.length === 1 ? 'the file ' : replacing.length + ' files: ') +
                 replacing.slice(0, 10).join(', ') + (replacing.length > 10 ? ', ...' : '') + '?')) {
      chosen = put.filter(function (file) {
        return !replacing.includes(file.name);
      });
      for (const name of replacing) refused.push(name + ' (kept as it was)');
    }
    const written = [];
    for (const file of chosen) {
      const path = dir + '/' + file.name;
      const parent = path.slice(0, path.lastIndexOf('/'));
      try {
        if (!isDir(parent)) FS.mkdirTree(parent);
        // Written beside its target and renamed over it, as the suite writes.
        const temp = parent + '/.' + path.slice(parent.length + 1) + '.upload';
        FS.writeFile(temp, file.data);
        FS.rename(temp, path);
        written.push(file);
      } catch (e) {
        // A folder of the tree named as a file there, or the other way round.
        refused.push(file.name + ' (a file and a folder have that name)');
      }
    }
    chosen = written;
    const kept = chosen.length ? await keep() : true;
    listFiles();
    const names = chosen.map(function (file) {
      return file.name;
    });
    let text = '';
    if (!kept) text = 'The browser\'s storage is full or refused: the upload was not kept.';
    else if (names.length) text = 'Uploaded ' + names.join(', ') + ' into ' + dir + '.';
    if (refused.length) text += (text ? ' ' : '') + 'Not uploaded: ' + refused.join(', ') + '.';
    if (text) say(text);
    return {put: kept ? names : [], refused: refused, kept: kept};
  }
  Module.tilkaPutFiles = putFiles;

  async function upload(list) {
    const files = [];
    for (const file of list) {
      // A zip's files, its tree kept (zip.js).
      if (Module.tilkaZipEntries && /\.zip$/i.test(file.name)) {
        try {
          files.push(...await Module.tilkaZipEntries(file));
        } catch (e) {
          say(file.name + ' could not be unpacked: ' + (e && e.message ? e.message : e));
          return;
        }
        continue;
      }
      files.push({name: file.name, data: new Uint8Array(await file.arrayBuffer())});
    }
    await putFiles(files);
  }

  // Hands the browser a blob to save under this name, as a download.
  function saveBlob(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 10000);
  }

  function download() {
    const name = fileList.value;
    if (!name) return;
    const data = FS.readFile(HOME + '/' + name);
    saveBlob(new Blob([data], {type: 'application/octet-stream'}), name.split('/').pop());
  }

  // Deletes the file chosen in the list, after a question. A suite file deleted is put
  // back from the page's own copy on the next start.
  async function deleteChosen() {
    const name = fileList.value;
    if (!name || !confirm('Delete ' + name + '? It cannot be undone.')) return;
    try {
      FS.unlink(HOME + '/' + name);
    } catch (e) {
      say('The file ' + name + ' could not be deleted.');
      return;
    }
    const ok = await keep();
    listFiles();
    say(ok ? 'Deleted ' + name + '.' : 'The browser\'s storage is full or refused: the deletion was not kept.');
  }

  function removeTree(dir) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (isDir(path)) {
        removeTree(path);
        FS.rmdir(path);
      } else FS.unlink(path);
    }
  }

  // Reset home: the suite's own files put back over whatever is there, the user's files
  // kept; or everything deleted and the home made afresh.
  const resetBox = document.getElementById('reset-box');
  function resetHome() {
    resetBox.hidden = false;
    document.getElementById('reset-suite').focus();
  }
  async function resetDone(all) {
    resetBox.hidden = true;
    if (all) {
      FS.chdir('/');
      removeTree(HOME);
    } else {
      for (const name of FS.readdir(HOME))
        if (SUITE_FILES[name.toLowerCase()] && !isDir(HOME + '/' + name)) FS.unlink(HOME + '/' + name);
    }
    copyMissing(SEED, HOME);
    await keep();
    location.reload();
  }
  document.getElementById('reset-suite').addEventListener('click', function () {
    resetDone(false);
  });
  document.getElementById('reset-all').addEventListener('click', function () {
    resetDone(true);
  });
  document.getElementById('reset-cancel').addEventListener('click', function () {
    resetBox.hidden = true;
    canvas.focus();
  });
  resetBox.addEventListener('keydown', function (e) {
    e.stopPropagation();
    if (e.key === 'Escape') {
      resetBox.hidden = true;
      canvas.focus();
    }
  });

  // Buttons give the keyboard back to the suite at once: a Space or Enter meant for the
  // suite must not press them again.
  function button(id, action) {
    const b = document.getElementById(id);
    b.addEventListener('click', function () {
      b.blur();
      canvas.focus();
      action();
    });
  }
  const picker = document.getElementById('upload-files');
  button('fullscreen', Module.tilkaToggleFullscreen);
  button('upload', function () {
    picker.click();
  });
  picker.addEventListener('change', function () {
    const files = Array.from(picker.files);
    picker.value = '';
    upload(files);
  });
  button('download', download);
  button('delete', deleteChosen);
  button('reset', resetHome);

  // --- for the page's other panels (convert.js, zip.js, folder.js) ---------------------
  // What they share of the home; whole trees are uploaded through putFiles too.
  Module.tilkaPage = {get home() {
                        return HOME;
                      }, say: say, keep: keep, listFiles: listFiles, uploadDir: uploadDir,
                      putFiles: putFiles, isDir: isDir, exists: exists, homeFiles: homeFiles,
                      button: button, saveBlob: saveBlob};

  Module.tilkaEnded = function () {
    if (document.pointerLockElement) document.exitPointerLock();
    canvas.style.cursor = 'auto';
    document.getElementById('ended').hidden = false;
    Module.tilkaEndedAt = performance.now();
  };
  Module.onAbort = function (what) {
    console.error('Tilka stopped:', what);
    if (!started) failed('Tilka could not start in this browser.');
    else window.tilkaFailed('Tilka stopped because of an error. Your files kept so far are safe.');
  };
})();
