// The page's drawing ratio: how many canvas pixels SDL draws per CSS pixel. The page may cap
// the device's pixel ratio (Module.drawingRatio, see page.js); the canvas is then drawn at
// the capped size and the browser scales it to the screen.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__proxy: "sync",
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    const device = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    return Module["drawingRatio"] ? Module["drawingRatio"](device) : device;
  },
});
