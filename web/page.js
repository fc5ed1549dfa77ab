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
      history.back();  // gives up the page's own entry: the next back leaves
    }
  }

  // A page that hosts the game with settings of its own sets window.sunnywardConfig (the
  // settings file's object) before this script; otherwise the shipped settings apply.
  const own = window.sunnywardConfig && typeof window.sunnywardConfig === "object";
  window.Module = {
    canvas: canvas,
    // The installed layout of the desktop game, inside the page's own file system.
    arguments: ["--assets", "/share/sunnyward/assets",
                "--config", own ? "/page/settings.json" : "/share/sunnyward/config/settings.json",
                "--data-dir", "/data", "--verbose"],
    preRun: [function () {
      if (!own) return;
      Module.FS.mkdir("/page");
      Module.FS.writeFile("/page/settings.json", JSON.stringify(window.sunnywardConfig));
    }],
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
    postRun: [function () { loading.hidden = true; canvas.focus(); sendSafeArea(); }],
    onAbort: function (what) { problem("Sunny Ward stopped: " + what); },
  };
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // The phone's notch, rounded corners and home bar, as CSS reports them on a page that
  // covers the whole screen (viewport-fit=cover), told to the game in canvas pixels so that
  // its edge buttons stay clear of them. Read again after every resize or turn.
  const safe = document.createElement("div");
  safe.style.cssText = "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;" +
    "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
  document.body.appendChild(safe);
  let safeSent = "";
  function sendSafeArea() {
    if (!Module.calledRun) return;
    const cs = getComputedStyle(safe);
    const k = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : (window.devicePixelRatio || 1);
    const px = function (v) { return Math.max(0, Math.round((parseFloat(v) || 0) * k)); };
    const insets = [px(cs.paddingLeft), px(cs.paddingTop), px(cs.paddingRight), px(cs.paddingBottom)];
    if (insets.join() === safeSent) return;
    safeSent = insets.join();
    Module.ccall("sunnyward_safe_area", null, ["number", "number", "number", "number"], insets);
  }
  // The canvas takes its new size in the frame after the resize.
  window.addEventListener("resize", function () { requestAnimationFrame(sendSafeArea); });
  page.safeArea = function () { return safeSent; };

  // The back button (the browser's, a phone's) is the game's back key: the page keeps one
  // history entry of its own above the one it came in on, and each back press spends it,
  // becomes an Escape for the game and puts it back, so the page is never left by accident.
  // Leaving is the game's own choice: when it quits, the entry is given up.
  function pressBack() {
    const key = { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent("keydown", key));
    setTimeout(function () { window.dispatchEvent(new KeyboardEvent("keyup", key)); }, 50);
  }
  history.replaceState({ sunnyward: "base" }, "");
  history.pushState({ sunnyward: "game" }, "");
  window.addEventListener("popstate", function () {
    if (page.ended) return;
    history.pushState({ sunnyward: "game" }, "");
    pressBack();
  });
  page.pressBack = pressBack;

  // Full screen and a landscape lock on the first touch of a phone or tablet, where the
  // browser allows them; where it does not, the game stays letterboxed in the page.
  const leave = document.getElementById("leave-fullscreen");
  const touchScreen = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  function firstTouch() {
    window.removeEventListener("pointerdown", firstTouch, true);
    if (!touchScreen || !document.documentElement.requestFullscreen) return;
    document.documentElement.requestFullscreen({ navigationUI: "hide" })
      .then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
      })
      .catch(function (e) { line("page: full screen or landscape refused (" + e.message + "); letterboxed"); });
  }
  window.addEventListener("pointerdown", firstTouch, true);
  document.addEventListener("fullscreenchange", function () { leave.hidden = !document.fullscreenElement; });
  leave.addEventListener("click", function () { document.exitFullscreen(); });

  // The name: on a touch screen the phone's own keyboard types it, into a field of the page
  // that shows while the game's keyboard is open; the game's limit and rules stay the game's.
  // Elsewhere the game reads the computer's keyboard itself.
  const field = document.getElementById("name-field");
  function sendName() { Module.ccall("sunnyward_keyboard_text", null, ["string"], [field.value]); }
  field.addEventListener("input", sendName);
  for (const type of ["keydown", "keypress", "keyup"]) {
    // Typed letters are the field's: the game must not see them a second time.
    field.addEventListener(type, function (e) {
      e.stopPropagation();
      if (type === "keydown" && e.key === "Enter") field.blur();
    });
  }
  field.addEventListener("blur", function () { field.hidden = true; canvas.focus(); });
  Module.onGameKeyboard = function (open, text, limit) {
    if (!touchScreen) return;
    if (!open) { field.hidden = true; return; }
    field.value = text;
    if (limit > 0) field.maxLength = limit; else field.removeAttribute("maxlength");
    field.hidden = false;
    field.focus();
  };

  // After one visit the game starts with no network (sw.js); http pages other than this
  // machine's own cannot have a worker, and play on without one.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(function (e) { line("page: no offline copy (" + e.message + ")"); });
  }

  const script = document.createElement("script");
  script.src = "sunnyward.js";
  script.onerror = function () { problem("Sunny Ward could not be loaded. Check the connection and reload the page."); };
  document.body.appendChild(script);
})();
