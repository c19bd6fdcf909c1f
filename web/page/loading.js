// The game's module while it loads: its bytes as they arrive in the bar's progress (its size is
// written into the page when the site is built), compiled as they stream in.
/* exported frambergLoading */
function frambergLoading(parts) {
  "use strict";

  const progress = document.getElementById("loading");
  let received = 0;

  Module.instantiateWasm = (imports, receiveInstance) => {
    const counting = new TransformStream({
      transform(chunk, controller) {
        received += chunk.byteLength;
        progress.value = received;
        controller.enqueue(chunk);
      },
    });
    fetch("framberg.wasm", { credentials: "same-origin" })
      .then((response) => {
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
        const counted = new Response(response.body.pipeThrough(counting), {
          headers: { "Content-Type": "application/wasm" },
        });
        return WebAssembly.instantiateStreaming(counted, imports);
      })
      .then(
        (result) => {
          progress.hidden = true;
          receiveInstance(result.instance, result.module);
        },
        (error) => {
          progress.hidden = true;
          parts.bar.stopped(`The game could not be loaded (${error.message}).`);
        },
      );
    return {};
  };

  return { received: () => received };
}
