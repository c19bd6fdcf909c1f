// The page's clock and the game's waits on it, and the time of day the seeds read. The clock
// stops while the page is hidden, so the game sees no time pass.
/* exported frambergClock */
function frambergClock(parts) {
  "use strict";

  let hiddenSince = document.hidden ? performance.now() : null;
  let hiddenTotal = 0;
  const clockMs = () => (hiddenSince === null ? performance.now() : hiddenSince) - hiddenTotal;

  // Whoever waits for a key or for the page to be shown again.
  let wakers = [];
  const wake = () => {
    const waiting = wakers;
    wakers = [];
    waiting.forEach((resolve) => resolve());
  };
  const nextWake = () => new Promise((resolve) => wakers.push(resolve));

  // A wait sleeps on one browser timer, to the first whole millisecond at or after its end, and
  // wakes up to a few milliseconds late: the game's timeline takes that in, the next wait ends
  // sooner (RealClockHost's catch-up), so nothing is spun. scheduler.postTask has no clamp;
  // setTimeout clamps chained short timers to 4 ms, which only a wait that short feels.
  const timeout = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const sleep =
    typeof scheduler !== "undefined" && typeof scheduler.postTask === "function"
      ? (ms) => scheduler.postTask(() => {}, { delay: ms })
      : timeout;
  const waitStats = { count: 0, overshootMs: [] };

  // The end of the wait in progress: the picture is not drawn in its last few milliseconds, so
  // that drawing does not make the wait end later still.
  let sleepingUntil = -Infinity;

  async function sleepUntil(targetMs) {
    sleepingUntil = targetMs;
    for (;;) {
      if (hiddenSince !== null) {
        await nextWake();
        continue;
      }
      const left = targetMs - clockMs();
      if (left <= 0) break;
      await sleep(Math.ceil(left));
    }
    sleepingUntil = -Infinity;
    waitStats.count++;
    if (waitStats.overshootMs.length < 100000) waitStats.overshootMs.push(clockMs() - targetMs);
  }

  async function idle(ms) {
    while (hiddenSince !== null) await nextWake();
    await Promise.race([timeout(ms), nextWake()]);
  }

  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      if (hiddenSince === null) hiddenSince = performance.now();
      parts.sound.pause();
    } else if (hiddenSince !== null) {
      hiddenTotal += performance.now() - hiddenSince;
      hiddenSince = null;
      parts.sound.resume();
      wake();
    }
  });

  // The time of day now: hours, minutes, seconds and hundredths, into the game's four ints.
  function timeOfDay(fields) {
    const now = new Date();
    HEAP32[fields >> 2] = now.getHours();
    HEAP32[(fields >> 2) + 1] = now.getMinutes();
    HEAP32[(fields >> 2) + 2] = now.getSeconds();
    HEAP32[(fields >> 2) + 3] = Math.floor(now.getMilliseconds() / 10);
  }

  // ?clock=HH:MM:SS.hh, a fixed time of day for every seed; the game reads it and judges it, and
  // says why it refused one.
  function clockParameter(buffer, size) {
    const value = new URLSearchParams(location.search).get("clock") || "";
    stringToUTF8(value, buffer, size);
    return lengthBytesUTF8(value);
  }
  const clockRefused = (message) => parts.bar.remark(`${message}.`);

  return {
    clockMs,
    sleepUntil,
    idle,
    wake,
    timeOfDay,
    clockParameter,
    clockRefused,
    hidden: () => hiddenSince !== null,
    sleepingUntil: () => sleepingUntil,
    waitStats: () => waitStats,
  };
}
