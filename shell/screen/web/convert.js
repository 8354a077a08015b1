// convert.js -- the page's Convert panel: tilka-convert's own program (tilka-convert.js
// and .wasm, fetched when the panel is first opened) run on the files of the home. Each
// conversion runs in a fresh instance whose /tilka is the page's home itself, so the
// converter's own safe writer writes its outputs there; they are then kept as saves are.
(function () {
  const page = Module.tilkaPage;
  const panel = document.getElementById('convert');
  const input = document.getElementById('convert-input');
  const output = document.getElementById('convert-output');
  const options = document.getElementById('convert-options');
  const messages = document.getElementById('convert-messages');
  const choices = document.getElementById('convert-files');
  const picker = document.getElementById('convert-pick-file');
  const DISK = '/disk'; // files picked from the disk, in the converter's instance alone
  let picked = null; // {name, bytes}
  let loading = null; // the compiled converter, once asked for

  function show(lines) {
    messages.textContent = lines.join('\n');
  }

  function load() {
    if (!loading) {
      loading = new Promise(function (resolve, reject) {
        const script = document.createElement('script');
        script.src = 'tilka-convert.js';
        script.onload = resolve;
        script.onerror = function () {
          reject(new Error('tilka-convert.js could not be loaded'));
        };
        document.head.appendChild(script);
      }).then(function () {
        return fetch('tilka-convert.wasm');
      }).then(function (response) {
        if (!response.ok) throw new Error('tilka-convert.wasm could not be loaded (' + response.status + ')');
        return response.arrayBuffer();
      }).then(function (bytes) {
        return WebAssembly.compile(bytes);
      });
      loading.catch(function () {
        loading = null; // the next try fetches again
      });
    }
    return loading;
  }

  // The options as a shell would split them: words apart at blanks, quotes around a
  // word with blanks. Null when a quote is left open.
  function words(text) {
    const out = [];
    let word = null;
    let quote = null;
    for (const c of text) {
      if (quote) {
        if (c === quote) quote = null;
        else word += c;
      } else if (c === '"' || c === '\'') {
        quote = c;
        if (word === null) word = '';
      } else if (/\s/.test(c)) {
        if (word !== null) out.push(word);
        word = null;
      } else {
        word = (word === null ? '' : word) + c;
      }
    }
    if (quote) return null;
    if (word !== null) out.push(word);
    return out;
  }

  function listChoices() {
    choices.textContent = '';
    const dir = page.uploadDir();
    const prefix = dir === page.home ? '' : dir.slice(page.home.length + 1) + '/';
    for (const name of page.homeFiles(page.home, '', [])) {
      const option = document.createElement('option');
      // Names below the current directory as it sees them, others from the home.
      option.value = name.startsWith(prefix) ? name.slice(prefix.length) : page.home + '/' + name;
      choices.appendChild(option);
    }
  }

  async function convert() {
    const given = words(options.value);
    if (given === null) return show(['Options: a quote is not closed.']);
    if (!input.value.trim() || !output.value.trim()) return show(['Give the Input file and the Output file.']);
    show(['Converting...']);
    let wasm;
    try {
      wasm = await load();
    } catch (e) {
      return show(['The converter could not be loaded: ' + e.message]);
    }
    const lines = [];
    let status;
    try {
      status = await run(wasm, given, lines);
    } catch (e) {
      // The converter stopped (out of memory, a fault): what it wrote before stays.
      lines.push('The converter stopped: ' + (e && e.message ? e.message : e));
      status = -1;
    }
    const ok = await page.keep();
    page.listFiles();
    if (status === 0) lines.push('Converted ' + input.value.trim() + ' into ' + output.value.trim() + '.');
    if (!ok) lines.push('The browser\'s storage is full or refused: the outputs were not kept.');
    Module.tilkaConvertStatus = status;
    show(lines);
  }

  // One run of the converter in a fresh instance, in the file browser's current
  // directory; its exit status.
  async function run(wasm, given, lines) {
    const converter = await createTilkaConvert({
      print: function (line) {
        lines.push(line);
      },
      printErr: function (line) {
        lines.push(line);
      },
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(function (instance) {
          receive(instance, wasm);
        });
        return {};
      },
    });
    const cfs = converter.FS;
    cfs.mkdirTree(page.home);
    // The page's file system as the instance sees it: its errors are made the instance's,
    // so that the converter's calls get them as error numbers.
    const home = new Proxy(FS, {
      get: function (target, name) {
        const value = target[name];
        if (typeof value !== 'function') return value;
        return function () {
          try {
            return value.apply(target, arguments);
          } catch (e) {
            if (e && typeof e.errno === 'number') throw new cfs.ErrnoError(e.errno);
            throw e;
          }
        };
      },
    });
    cfs.mount(cfs.filesystems.PROXYFS, {root: page.home, fs: home}, page.home);
    if (picked) {
      cfs.mkdirTree(DISK);
      cfs.writeFile(DISK + '/' + picked.name, picked.bytes);
    }
    const dir = page.uploadDir();
    cfs.chdir(dir);
    const started = performance.now();
    try {
      return converter.callMain(given.concat(['--', input.value.trim(), output.value.trim()]));
    } finally {
      Module.tilkaConvertMs = performance.now() - started;
      cfs.unmount(page.home);
    }
  }

  function open() {
    panel.hidden = !panel.hidden;
    // The canvas takes the scale that fits the room left to it.
    window.dispatchEvent(new Event('resize'));
    if (panel.hidden) return;
    listChoices();
    if (!loading) {
      show(['Loading the converter...']);
      load().then(function () {
        if (messages.textContent === 'Loading the converter...') show(['The converter is ready.']);
      }, function (e) {
        show(['The converter could not be loaded: ' + e.message]);
      });
    }
  }

  // Keys typed into the panel are the panel's: the suite, which listens on the whole
  // document, does not see them.
  window.addEventListener('keydown', function (e) {
    if (!panel.contains(e.target)) return;
    e.stopImmediatePropagation();
    if (e.key === 'Enter' && e.target.tagName === 'INPUT') convert();
  }, true);
  page.button('convert-open', open);
  document.getElementById('convert-run').addEventListener('click', convert);
  input.addEventListener('focus', listChoices);
  document.getElementById('convert-pick').addEventListener('click', function () {
    picker.click();
  });
  picker.addEventListener('change', async function () {
    const file = picker.files[0];
    picker.value = '';
    if (!file || !file.name || file.name.includes('/')) return;
    picked = {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())};
    input.value = DISK + '/' + file.name;
    show(['Picked ' + file.name + ' from the disk: its outputs go into the current directory.']);
  });
})();
