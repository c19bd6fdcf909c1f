// The hall of fame, where the page is served by framberg-server: a panel beside the picture with
// today's best cups and the longest jump on each hill, a "Daily cup" button, and after a daily cup
// is finished a "Submit to the hall of fame" button. The handle is asked once and kept with its
// token in the browser. Served without the server (no /api/daily), the page shows none of it.
/* exported frambergHall */
function frambergHall(parts) {
  "use strict";

  const panel = document.getElementById("hall");
  const keptKey = "framberg-hall";
  let today = null;
  let finished = false;
  // The handle and its token: in localStorage where the browser keeps site data, else for the
  // page's life only.
  let kept = {};
  try {
    kept = JSON.parse(localStorage.getItem(keptKey) || "{}") || {};
  } catch {
    kept = {};
  }
  function keep() {
    try {
      localStorage.setItem(keptKey, JSON.stringify(kept));
    } catch {
      // Kept in memory only; the bar already says the browser keeps no site data.
    }
  }

  const element = (tag, text, attributes = {}) => {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    for (const name of Object.keys(attributes)) made.setAttribute(name, attributes[name]);
    return made;
  };
  const utcDate = (moment) =>
    `${moment.getUTCFullYear()}-${String(moment.getUTCMonth() + 1).padStart(2, "0")}-${String(
      moment.getUTCDate(),
    ).padStart(2, "0")}`;
  const dailyClockOf = (moment) =>
    parts.game.framberg_daily_clock(
      moment.getUTCFullYear(),
      moment.getUTCMonth() + 1,
      moment.getUTCDate(),
    );
  const watchAddress = (session) => `?play=${encodeURIComponent(`api/sessions/${session}/file`)}`;

  async function api(path, options) {
    const response = await fetch(`api/${path}`, options);
    const body = await response.json().catch(() => ({}));
    return { status: response.status, body };
  }

  function table(caption, headings, rows) {
    const made = element("table");
    made.append(element("caption", caption));
    const head = element("tr");
    for (const heading of headings) head.append(element("th", heading));
    made.append(head);
    for (const row of rows) made.append(row);
    return made;
  }

  function row(cells, session, mine) {
    const made = element("tr", undefined, mine ? { class: "mine" } : {});
    for (const cell of cells) made.append(element("td", String(cell)));
    const watch = element("td");
    watch.append(element("a", "Watch", { href: watchAddress(session) }));
    made.append(watch);
    return made;
  }

  async function refresh() {
    const both = await Promise.all([
      api(`halls/daily/${today.date}?limit=10`),
      api("halls/hills?limit=15"),
    ]);
    const daily = both[0];
    const hills = both[1];
    const tables = document.getElementById("hall-tables");
    tables.replaceChildren(
      table(
        `Today's daily cup (${today.date})`,
        ["#", "handle", "pts", ""],
        (daily.body.rows || []).map((r) =>
          row([r.rank, r.handle, r.points], r.session, r.handle === kept.handle),
        ),
      ),
      table(
        "Hill records",
        ["hill", "handle", "m", ""],
        (hills.body.rows || []).map((r) =>
          row([r.hill_name, r.handle, r.distance], r.session, r.handle === kept.handle),
        ),
      ),
    );
  }

  function say(text) {
    document.getElementById("hall-said").textContent = text;
  }

  async function settled(id) {
    for (;;) {
      const state = await api(`sessions/${id}`);
      if (state.body.state === "verified" || state.body.state === "refused") return state.body;
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
  }

  async function submit() {
    let handle = kept.handle;
    if (!handle) {
      handle = (prompt("Your handle for the hall of fame (1 to 16 characters):") || "").trim();
      if (!handle) return;
    }
    const submitButton = document.getElementById("hall-submit");
    submitButton.disabled = true;
    // The keys go back to the game, not to the button.
    submitButton.blur();
    say("Sending the session…");
    const headers = { "Content-Type": "text/plain" };
    const token = (kept.tokens || {})[handle];
    if (token) headers.Authorization = `Bearer ${token}`;
    try {
      const sent = await api(`sessions?handle=${encodeURIComponent(handle)}`, {
        method: "POST",
        headers,
        body: parts.game.framberg_session_file(),
      });
      if (sent.status !== 200 && sent.status !== 202) {
        say(`Not taken: ${sent.body.error || sent.status}.`);
        submitButton.disabled = false;
        return;
      }
      kept.handle = handle;
      kept.tokens = kept.tokens || {};
      if (sent.body.token) kept.tokens[handle] = sent.body.token;
      keep();
      say("Sent: the server is replaying the session to check it…");
      const verdict = await settled(sent.body.id);
      say(
        verdict.state === "verified"
          ? "Verified by replaying it: it is in the hall of fame."
          : `Refused: ${verdict.reason}.`,
      );
      await refresh();
    } catch (error) {
      say(`The hall of fame cannot be reached (${error.message}).`);
      submitButton.disabled = false;
    }
  }

  async function open() {
    try {
      const daily = await api("daily");
      if (daily.status !== 200 || !daily.body.date) return;
      today = daily.body;
    } catch {
      return;
    }
    panel.hidden = false;
    document.getElementById("hall-daily").addEventListener("click", () => {
      location.search = `?clock=${dailyClockOf(new Date())}`;
    });
    document.getElementById("hall-submit").addEventListener("click", submit);
    await refresh();
  }
  open();

  return {
    // A cup counts for the day whose clock seeded it, today's or yesterday's (a cup begun before
    // midnight); the server checks it again by replaying it.
    cupFinished(seededAt, onePlayer, withCode) {
      if (!today || finished || !onePlayer || withCode) return;
      const now = new Date();
      const days = [now, new Date(now.getTime() - 86400000)];
      if (!days.some((day) => dailyClockOf(day) === seededAt)) return;
      finished = true;
      document.getElementById("hall-submit").hidden = false;
      say(`Your daily cup of ${utcDate(now)} is finished.`);
    },
  };
}
