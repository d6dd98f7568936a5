// What the web game's program needs of its page before and around its C++ (emscripten
// --pre-js): the address's query as the command line, the player's saves loaded from
// IndexedDB before the game starts and copied back after every change, and the test hook
// (window.tilefold) through which the browser tests see the game.

// ?level=3x&seed=7 plays level 3x with seed 7; nothing else of the address reaches the game.
Module['arguments'] = (function () {
  var args = [];
  var query = new URLSearchParams(window.location.search);
  ['level', 'seed'].forEach(function (name) {
    var value = query.get(name);
    if (value !== null) args.push('--' + name, value);
  });
  return args;
})();

// The saves: emscripten's IDBFS at /save (app/web/WebPlatform.h). Nothing is ever written back
// unless the stored saves were read first: a failed read must not replace them with nothing.
var tilefoldSaves = { folder: '/save', stored: false, busy: false, again: false };

Module['preRun'] = Module['preRun'] || [];

// The WebGL 2 context is made while the program and its data still download and compile:
// making one can take a few hundred milliseconds. The attributes are those app/web/WebGame.cpp
// asks for: no antialiasing nor depth of the canvas's own (the renderer draws in its own
// framebuffer and copies the picture into it), no alpha (an opaque page), no stencil.
Module['preRun'].push(function () {
  Module['preinitializedWebGLContext'] = Module['canvas'].getContext('webgl2', {
    antialias: false,
    depth: false,
    alpha: false,
    stencil: false,
  });
});

Module['preRun'].push(function () {
  FS.mkdir(tilefoldSaves.folder);
  FS.mount(IDBFS, {}, tilefoldSaves.folder);
  addRunDependency('tilefold-saves');
  var done = false;
  function loaded(err) {
    if (done) return;
    done = true;
    if (err) {
      console.warn('tilefold: this browser keeps no progress (' + err + '); the game runs without it');
    } else {
      tilefoldSaves.stored = true;
    }
    removeRunDependency('tilefold-saves');
  }
  // A browser that never answers must not keep the game from starting.
  setTimeout(function () { loaded('IndexedDB did not answer'); }, 5000);
  try {
    FS.syncfs(true, loaded);
  } catch (e) {
    loaded(e);
  }
});

// One copy to IndexedDB at a time; a change during a copy is copied right after it.
Module['persistSaves'] = function () {
  if (!tilefoldSaves.stored) return;
  if (tilefoldSaves.busy) {
    tilefoldSaves.again = true;
    return;
  }
  tilefoldSaves.busy = true;
  FS.syncfs(false, function (err) {
    tilefoldSaves.busy = false;
    if (err) console.error('tilefold: the progress could not be stored in this browser (' + err + ')');
    if (tilefoldSaves.again) {
      tilefoldSaves.again = false;
      Module['persistSaves']();
    }
  });
};

// The test hook: the game's state, where a finger presses and drags to for a move (a line of
// levels/solutions.json), and whether every save has reached IndexedDB.
window['tilefold'] = {
  state: function () {
    var s = JSON.parse(UTF8ToString(_tilefold_state()));
    if (s) {
      s.storage = tilefoldSaves.stored ? 'indexeddb' : 'memory';
      s.savesSettled = !tilefoldSaves.busy && !tilefoldSaves.again;
    }
    return s;
  },
  moveGesture: function (move) {
    var text = typeof move === 'string' ? move : JSON.stringify(move);
    return JSON.parse(ccall('tilefold_move_gesture', 'string', ['string'], [text]));
  },
};
