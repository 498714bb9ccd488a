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
