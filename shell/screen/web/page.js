// page.js -- the page around the suite's canvas: its scale and full screen, the web
// backend's drawing and waits, and the suite's home in the browser's storage with
// upload, download and reset.
(function () {
  const params = new URLSearchParams(location.search);
  // The home, "/tilka"; "?home=/other" keeps another home apart from it in the same browser.
  const asked = params.get('home') || '';
  const HOME = /^(\/[^\/]+)+$/.test(asked) && !/\/\.\.?(\/|$)/.test(asked) ? asked : '/tilka';
  const SEED = '/seed'; // the suite's files as built, packed with the page
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const fileList = document.getElementById('files');
  Module.canvas = canvas;

  function say(text) {
    statusLine.textContent = text;
  }

  // --- the canvas: the largest whole scale that fits, pixels kept square --------------
  function fit() {
    const full = document.fullscreenElement === stage;
    const w = full ? screen.width : stage.clientWidth;
    const h = full ? screen.height : stage.clientHeight;
    const f = Math.max(1, Math.floor(Math.min(w / 320, h / 200)));
    canvas.style.width = 320 * f + 'px';
    canvas.style.height = 200 * f + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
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
  // "?lock=off" keeps the pointer free (absolute positions only).
  Module.tilkaLockWanted = function () {
    return params.get('lock') !== 'off';
  };

  // --- the home -------------------------------------------------------------------------
  let storageOk = true;
  let queue = Promise.resolve();

  function syncfs(populate) {
    return new Promise(function (resolve) {
      FS.syncfs(populate, function (err) {
        resolve(err || null);
      });
    });
  }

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

  // Every file of the home to the browser's storage, one keeping at a time. False when
  // the storage is full or refused (the home is then put back as it was last kept), or
  // when a file of an opened folder could not be written to the disk.
  function keep() {
    const run = queue.then(async function () {
      // A folder of the disk opened into the home gets its changed files first (folder.js).
      const written = Module.tilkaWriteThrough ? await Module.tilkaWriteThrough() : true;
      if (!storageOk) return false;
      const err = await syncfs(false);
      if (!err) return written;
      console.error('Tilka: the browser did not keep the files:', err);
      if (await syncfs(true)) storageOk = false;
      return false;
    });
    queue = run.then(function () {}, function () {});
    return run;
  }
  Module.tilkaKeep = async function () {
    const ok = await keep();
    if (!ok) say('The browser\'s storage is full or refused: the last change was not kept.');
    listFiles();
    return ok;
  };

  Module.tilkaOpenHome = async function () {
    FS.mkdirTree(HOME);
    try {
      FS.mount(IDBFS, {}, HOME);
      if (await syncfs(true)) storageOk = false;
    } catch (e) {
      storageOk = false;
    }
    const added = copyMissing(SEED, HOME);
    if (storageOk && added > 0 && !(await keep())) storageOk = false;
    if (!storageOk) say('This browser keeps no files for this page: saving shows an error.');
    else if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    FS.chdir(HOME);
    listFiles();
    Module.tilkaHomeReady = true;
  };

  // Every file of the home, as paths below it.
  function homeFiles(dir, prefix, out) {
    for (const name of FS.readdir(dir).sort()) {
      if (name.startsWith('.')) continue;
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
      option.value = option.textContent = name;
      fileList.appendChild(option);
    }
    if (chosen) fileList.value = chosen;
  }
  fileList.addEventListener('focus', listFiles);

  // The file browser's current directory when it is in the home, else the home.
  function uploadDir() {
    const cwd = FS.cwd();
    return cwd === HOME || cwd.startsWith(HOME + '/') ? cwd : HOME;
  }

  // Writes each {path, bytes} below the current directory, the path's directories made
  // as needed (a zip's or a folder's tree; a plain upload's paths are bare names), and
  // keeps them. A path with an empty, "." or ".." part is left out.
  async function uploadEntries(entries) {
    const dir = uploadDir();
    const names = [];
    for (const entry of entries) {
      const parts = entry.path.split('/');
      if (parts.some(function (p) { return !p || p === '.' || p === '..'; })) continue;
      let at = dir;
      for (const part of parts.slice(0, -1)) {
        at += '/' + part;
        if (!exists(at)) FS.mkdir(at);
      }
      const name = parts[parts.length - 1];
      // Written beside its target and renamed over it, as the suite writes.
      const temp = at + '/.' + name + '.upload';
      FS.writeFile(temp, entry.bytes);
      FS.rename(temp, at + '/' + name);
      names.push(entry.path);
    }
    if (names.length === 0) return;
    const ok = await keep();
    listFiles();
    say(ok ? 'Uploaded ' + names.join(', ') + ' into ' + dir + '.'
           : 'The browser\'s storage is full or refused: the upload was not kept.');
  }

  async function upload(files) {
    const entries = [];
    for (const file of files) {
      if (!file.name || file.name.includes('/')) continue;
      // A zip's files, its tree kept (zip.js).
      if (Module.tilkaZipEntries && /\.zip$/i.test(file.name)) {
        try {
          entries.push(...await Module.tilkaZipEntries(file));
        } catch (e) {
          say(file.name + ' could not be unpacked: ' + (e && e.message ? e.message : e));
          return;
        }
        continue;
      }
      entries.push({path: file.name, bytes: new Uint8Array(await file.arrayBuffer())});
    }
    await uploadEntries(entries);
  }

  function download() {
    const name = fileList.value;
    if (!name) return;
    const data = FS.readFile(HOME + '/' + name);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    link.download = name.split('/').pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 10000);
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

  async function resetHome() {
    if (!confirm('Reset the home? Every file saved in this browser is deleted and the suite\'s own files are put back.'))
      return;
    FS.chdir('/');
    removeTree(HOME);
    copyMissing(SEED, HOME);
    await keep();
    location.reload();
  }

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
  button('reset', resetHome);

  // --- for the page's other panels (convert.js, zip.js, folder.js) ---------------------
  // What they share of the home, uploads of whole trees among it.
  Module.tilkaPage = {home: HOME, say: say, keep: keep, listFiles: listFiles, uploadDir: uploadDir,
                      uploadEntries: uploadEntries, isDir: isDir, exists: exists, homeFiles: homeFiles,
                      button: button};

  Module.tilkaEnded = function () {
    if (document.pointerLockElement) document.exitPointerLock();
    canvas.style.cursor = 'auto';
    document.getElementById('ended').hidden = false;
    Module.tilkaEndedAt = performance.now();
  };
  Module.onAbort = function (what) {
    say('Tilka stopped: ' + what);
  };
})();
