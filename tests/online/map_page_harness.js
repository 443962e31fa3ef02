// Runs the map page's own script block under node with a small stand-in for Leaflet
// and the DOM, and prints what the program would see, one line per step:
//   node map_page_harness.js PAGE.html
"use strict";
const fs = require("fs");
const vm = require("vm");

const page = fs.readFileSync(process.argv[2], "utf8");
const blocks = [...page.matchAll(/<script nonce="[^"]+">([\s\S]*?)<\/script>/g)];
const out = (label, value) => console.log(label + " " + JSON.stringify(value));
out("blocks", blocks.length);

class Element {
  constructor(tag) {
    this.tag = tag;
    this.children = [];
    this.listeners = {};
    this.textContent = "";
  }
  appendChild(child) {
    this.children.push(child);
    return child;
  }
  addEventListener(type, fn) {
    this.listeners[type] = fn;
  }
  click() {
    this.listeners.click({preventDefault() {}});
  }
  find(predicate) {
    if (predicate(this)) return this;
    for (const child of this.children) {
      const found = child.find ? child.find(predicate) : null;
      if (found) return found;
    }
    return null;
  }
}

class LatLng {
  constructor(lat, lng) {
    this.lat = lat;
    this.lng = lng;
  }
}

class Marker {
  constructor(at, options) {
    this.at = new LatLng(at[0], at[1]);
    this.options = options;
    this.handlers = {};
    this.dragging = {enabled: false, enable() { this.enabled = true; }, disable() { this.enabled = false; }};
  }
  getLatLng() { return this.at; }
  setLatLng(at) { this.at = at; }
  bindPopup(content) { this.popup = content; return this; }
  on(type, fn) { this.handlers[type] = fn; }
  fire(type) { if (this.handlers[type]) this.handlers[type]({target: this}); }
  openPopup() { this.content = this.popup(this); this.open = true; this.fire("popupopen"); }
  closePopup() { this.open = false; this.fire("popupclose"); }
  isPopupOpen() { return !!this.open; }
  setPopupContent(content) { this.content = content; }
}

const cluster = {
  layers: new Set(),
  handlers: {},
  on(type, fn) { this.handlers[type] = fn; },
  addLayer(m) { this.layers.add(m); },
  addLayers(list) { list.forEach((m) => this.layers.add(m)); },
  removeLayer(m) { this.layers.delete(m); },
  getBounds() { return null; },
  zoomToShowLayer(m, done) { done(); },
};
const map = {
  tiles: null,
  addLayer() {}, removeControl() {}, setView() {}, panTo() {}, on() {},
  fitBounds(bounds) { this.fitted = bounds.points.length; },
  getCenter() { return new LatLng(0, 0); }, getZoom() { return 2; },
};
const L = {
  map: () => map,
  marker: (at, options) => new Marker(at, options),
  tileLayer: (url, options) => ({addTo() { map.tiles = {url, attribution: options.attribution}; }}),
  GridLayer: {extend: () => function () { this.addTo = () => { map.tiles = "grid"; }; }},
  control: {scale: () => ({addTo() {}})},
  markerClusterGroup: () => cluster,
  latLngBounds: (points) => ({points}),
};
let onLoad = null;
const sandbox = {
  L,
  console,
  document: {createElement: (tag) => new Element(tag)},
  window: {addEventListener: (type, fn) => { onLoad = fn; }, localStorage: {getItem() { return null; }, setItem() {}}},
};
vm.createContext(sandbox);
vm.runInContext(blocks[0][1], sandbox);
const run = (code) => vm.runInContext(code, sandbox);

out("before load", run("GetGoogleMaps()"));
onLoad();
out("tiles", map.tiles);
out("ready", run("GetGoogleMaps()"));
out("empty", run("GetGoogleMaps()"));
out("markers", cluster.layers.size);
out("fitted", map.fitted);
const markers = [...cluster.layers];
out("first values", markers[0].qValues);

// A click selects the row and opens the window; only then can the marker be dragged.
out("draggable before", markers[0].dragging.enabled);
cluster.handlers.click({layer: markers[0]});
out("click", run("GetGoogleMaps()"));
out("draggable after", markers[0].dragging.enabled);
markers[0].setLatLng(new LatLng(40.5, -3.25));
markers[0].fire("dragend");

// Two quick actions in the window are both delivered, in order.
const link = (name) => markers[0].content.find((e) => e.href === "javascript:" + name + "()");
link("OnDelete").click();
link("OnAdd").click();
out("drag", run("GetGoogleMaps()"));
out("delete", run("GetGoogleMaps()"));
out("add", run("GetGoogleMaps()"));
const column = markers[0].content.find((e) => e.textContent === run("e_aColumns[4]") && e.tag === "a");
column.click();
out("edit", run("GetGoogleMaps()"));
// A tab or line break typed into the comment must not split the message.
markers[0].content.find((e) => e.tag === "input").value = "typed\there\nnow";
link("OnUpdate").click();
out("update", run("GetGoogleMaps()"));
markers[0].closePopup();
out("draggable closed", markers[0].dragging.enabled);

// The program removes marker 0 and places a new one numbered 7, in one call.
run('PutGoogleMaps([[1,0],[2,"New \\u003c1\\u003e","5.00000","6.00000","","c",7],[4]])');
out("after batch", [...cluster.layers].map((m) => m.qValues[0]));
out("lng first", run("e_bLngFirst"));
run("PutGoogleMaps([[1,7]])");
out("after removal", [...cluster.layers].map((m) => m.qValues[0]));
run('PutGoogleMaps(0,"Shown","1.50000","2.50000","","",8)');
out("shown", [...cluster.layers].map((m) => m.qValues[0]));
