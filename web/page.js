// The page around the game: checks the browser can run it, shows the download, hands the
// game its canvas and arguments, and keeps the game's log lines for whoever asks
// (window.sunnyward.log, read by the browser test).
(function () {
  "use strict";
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const log = [];
  // firstSceneFrameMs: when the game's first scene frame was presented, in ms after navigation.
  const page = (window.sunnyward = { log: log, ended: false, query: null, firstSceneFrameMs: null });

  function problem(text) {
    loading.hidden = true;
    document.getElementById("problem-text").textContent = text;
    document.getElementById("problem").hidden = false;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    problem("This browser cannot run Sunny Ward: it has no WebAssembly. Please open the game in a newer browser.");
    return;
  }
  const probe = document.createElement("canvas");
  if (!(probe.getContext("webgl2") || probe.getContext("webgl"))) {
    problem("This browser cannot draw Sunny Ward: WebGL is turned off or missing. Please turn it on or use another browser.");
    return;
  }

  function line(text) {
    log.push(text);
    if (log.length > 5000) log.splice(0, 1000);
    console.log(text);
    if (page.firstSceneFrameMs === null && text.indexOf("first scene frame") >= 0) page.firstSceneFrameMs = performance.now();
    if (text.indexOf("sunnyward: the game ended") === 0) {
      page.ended = true;
      problem("Goodbye! Reload the page to play again.");
    }
  }

  window.Module = {
    canvas: canvas,
    // The installed layout of the desktop game, inside the page's own file system.
    arguments: ["--assets", "/share/sunnyward/assets", "--config", "/share/sunnyward/config/settings.json",
                "--data-dir", "/data", "--verbose"],
    print: line,
    printErr: line,
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])).toFixed(1) + "%";
    },
    onRuntimeInitialized: function () {
      progress.style.width = "100%";
      page.query = function (question) {
        return JSON.parse(Module.ccall("sunnyward_page_query", "string", ["string"], [question]));
      };
    },
    postRun: [function () { loading.hidden = true; canvas.focus(); }],
    onAbort: function (what) { problem("Sunny Ward stopped: " + what); },
  };
  // Sound may start only after a touch or a key: the first one resumes it (the game's sound
  // library listens for it too).
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  const script = document.createElement("script");
  script.src = "sunnyward.js";
  script.onerror = function () { problem("Sunny Ward could not be loaded. Check the connection and reload the page."); };
  document.body.appendChild(script);
})();
