// The page side of the web front-end (linked with --js-library): the sound contexts that OpenAL made,
// and the two moments the page hears of - the game is ready, or it cannot run.
mergeInto(LibraryManager.library, {
  // Every AudioContext behind Emscripten's OpenAL contexts; resumed from a gesture handler, which is
  // the one place a browser allows it.
  ff_web_resume_audio__deps: ['$AL'],
  ff_web_resume_audio: function() {
    for (var id in AL.contexts) {
      var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ac && ac.state === 'suspended') ac.resume().catch(function() {});
    }
  },

  ff_web_suspend_audio__deps: ['$AL'],
  ff_web_suspend_audio: function() {
    for (var id in AL.contexts) {
      var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ac && ac.state === 'running') ac.suspend().catch(function() {});
    }
  },

  // True while the page shows its "turn your phone" screen: the game then stands still.
  ff_web_turned: function() {
    var api = window['featherfall'];
    return api && api['turned'] && api['turned']() ? 1 : 0;
  },

  // What WebGL2 draws with here (the GPU, or a rasteriser on the CPU): what the page found on its
  // probe while the game came down (window.featherfall.renderer), else asked of a throwaway canvas.
  // The game's canvas gets its antialiasing from the answer, and its context's attributes are fixed
  // by its first getContext. Empty where the browser does not say.
  ff_web_renderer_name: function(out, size) {
    var api = window['featherfall'];
    var name = api && typeof api['renderer'] === 'string' ? api['renderer'] : '';
    if (!name) {
      try {
        var gl = document.createElement('canvas').getContext('webgl2');
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        if (gl) name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
      } catch (e) {}
    }
    stringToUTF8(name, out, size);
  },

  // The moments of start-up, for the page's tests: window.featherfall.phases[name] = performance.now()
  // when the game first reached it.
  ff_web_mark: function(name) {
    var api = window['featherfall'] = window['featherfall'] || {};
    var phases = api['phases'] = api['phases'] || {};
    var key = UTF8ToString(name);
    if (!(key in phases)) phases[key] = performance.now();
  },

  ff_web_ready: function() {
    var api = window['featherfall'] = window['featherfall'] || {};
    api['loadedAt'] = performance.now();
    console.log('featherfall: ready');
    if (Module['onGameReady']) Module['onGameReady']();
  },

  ff_web_fail: function(message) {
    var text = UTF8ToString(message);
    console.error('featherfall: ' + text);
    if (Module['onGameFailed']) Module['onGameFailed'](text);
  },
});
