"use strict";
// The map page's own code. It talks to the program only through PutGoogleMaps (the
// program calls it) and GetGoogleMaps (the program polls it); everything the user does
// here reaches the table as a page message.

var e_Map = null;
var e_Cluster = null;
var e_Scale = null;
var e_Markers = new Map();  // the five values, joined -> marker
var e_Numbered = new Map(); // marker number -> marker: the page's lines count from 0, the program numbers the rest
var e_NextNumber = 0;
var e_Loading = null;       // markers collected while LoadMarker or a batch of changes runs
var e_Queue = [];           // page messages, oldest first, so quick actions are all delivered
var e_OpenMarker = null;

function Fixed(value) {
  var text = Number(value).toFixed(5);
  return text === "-0.00000" ? "0.00000" : text;
}

function MarkerKey(values) {
  return values.join("\u0001");
}

function QueueMessage(code, fields) {
  var text = "<\t" + code;
  if (fields && fields.length) text += "\t" + fields.join("\t");
  e_Queue.push(text);
}

// A field must not carry the separators of the message.
function FieldText(text) {
  return String(text).replace(/[\t\r\n]/g, " ");
}

function GetGoogleMaps() {
  return e_Queue.length ? e_Queue.shift() : "";
}

function AddMarker(szName, dLat, dLng, szTel, szMemo) {
  var marker = PlaceMarker(szName, dLat, dLng, szTel, szMemo);
  e_Numbered.set(e_NextNumber++, marker);
  return marker;
}

// LoadMarker's rows, e_aMarkerRows, each [name, latitude, longitude, telephone, comment].
function AddMarkerRows() {
  var rows = e_aMarkerRows;
  e_aMarkerRows = null;
  for (var i = 0; i < rows.length; ++i) {
    var row = rows[i];
    AddMarker(row[0], row[1], row[2], row[3], row[4]);
  }
}

function PlaceMarker(szName, dLat, dLng, szTel, szMemo) {
  var values = [String(szName), Fixed(dLng), Fixed(dLat), String(szTel), String(szMemo)];
  var key = MarkerKey(values);
  var existing = e_Markers.get(key);
  if (existing) return existing;
  var marker = L.marker([Number(dLat), Number(dLng)], {draggable: false, autoPan: false, title: values[0]});
  marker.qValues = values;
  marker.qKey = key;
  marker.qOrigin = marker.getLatLng();
  e_Markers.set(key, marker);
  if (e_Loading) {
    e_Loading.push(marker);
  } else {
    e_Cluster.addLayer(marker);
  }
  return marker;
}

function MarkerOf(args) {
  if (args.length < 6 || args[2] === "" || args[3] === "") return null;
  return e_Markers.get(MarkerKey([String(args[1]), Fixed(args[2]), Fixed(args[3]), String(args[4]), String(args[5])]));
}

function RemoveMarker(marker) {
  if (!marker || e_Markers.get(marker.qKey) !== marker) return;
  if (marker === e_OpenMarker) marker.closePopup();
  e_Cluster.removeLayer(marker);
  e_Markers.delete(marker.qKey);
}

function ShowMarker(args, open) {
  if (args.length < 6 || args[2] === "" || args[3] === "") return;
  var marker = MarkerOf(args) || PlaceMarker(args[1], args[3], args[2], args[4], args[5]);
  if (args.length > 6) e_Numbered.set(Number(args[6]), marker);
  if (!open) return;
  e_Cluster.zoomToShowLayer(marker, function () {
    e_Map.panTo(marker.getLatLng());
    OpenInfo(marker);
  });
}

function SetSetting(code) {
  var on = code % 2 === 1;
  switch (code) {
    case 3: case 4: e_bLngFirst = on; break;
    case 5: case 6: e_bDmsFormat = on; break;
    case 7: case 8: e_bCompassDir = on; break;
    case 9: case 10: e_bMetricUnit = on; AddScale(); break;
    case 11: case 12: e_bUseCookie = on; break;
    case 13: case 14: e_bUpdateMemo = on; break;
    case 15: case 16: e_bFlashRoute = on; break;
    default: return;
  }
  if (e_OpenMarker) e_OpenMarker.setPopupContent(InfoWindow(e_OpenMarker));
}

function PutOne(args) {
  var code = Number(args[0]) | 0;
  if (code === 0) {
    ShowMarker(args, true);
  } else if (code === 1 && args.length === 2) {
    RemoveMarker(e_Numbered.get(Number(args[1])));
    e_Numbered.delete(Number(args[1]));
  } else if (code === 1) {
    RemoveMarker(MarkerOf(args));
  } else if (code === 2) {
    ShowMarker(args, false);
  } else if (code >= 3 && code <= 16) {
    SetSetting(code);
  }
  // Moves are reported as they happen, so no marker waits for a bulk update.
  return 0;
}

// PutGoogleMaps(iPutCmd, szName, szLng, szLat, szTel, szMemo[, iNumber]), or one array
// of such argument lists: the changes of one command arrive in one call. [1, iNumber]
// removes a numbered marker; 2 places a marker without opening it.
function PutGoogleMaps(iPutCmd) {
  if (!e_Map) return 0;
  if (Array.isArray(iPutCmd)) {
    // The markers a command places join the clusters together: a paste of
    // thousands of rows clusters once, not once per marker.
    var result = 0;
    e_Loading = [];
    try {
      for (var i = 0; i < iPutCmd.length; ++i) {
        if (Array.isArray(iPutCmd[i])) result = PutOne(iPutCmd[i]);
      }
    } finally {
      var placed = e_Loading.filter(function (marker) { return e_Markers.get(marker.qKey) === marker; });
      e_Loading = null;
      e_Cluster.addLayers(placed);
    }
    return result;
  }
  return PutOne(Array.prototype.slice.call(arguments));
}

function Dms(value) {
  var v = Math.abs(value);
  var degrees = Math.floor(v);
  var minutes = Math.floor((v - degrees) * 60);
  var seconds = ((v - degrees) * 60 - minutes) * 60;
  return degrees + " " + minutes + " " + seconds.toFixed(2);
}

function CoordinateText(value, isLng) {
  var number = Number(value);
  var text = e_bDmsFormat ? Dms(number) : Math.abs(number).toFixed(5);
  if (e_bCompassDir) return text + " " + (isLng ? (number < 0 ? "W" : "E") : (number < 0 ? "S" : "N"));
  return (number < 0 ? "-" : "") + text;
}

function Element(tag, className, text) {
  var element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

// A link whose address names the action, so the program shows its hint on hover.
function ActionLink(name, label, action) {
  var link = Element("a", null, label);
  link.href = "javascript:" + name + "()";
  link.addEventListener("click", function (event) {
    event.preventDefault();
    action();
  });
  return link;
}

function CurrentFields(marker, comment) {
  var at = marker.getLatLng();
  var values = marker.qValues;
  return [values[0], Fixed(at.lng), Fixed(at.lat), values[3], FieldText(comment)];
}

function InfoWindow(marker) {
  var values = marker.qValues;
  var at = marker.getLatLng();
  var box = Element("div");
  box.id = "InfoWnd";
  box.appendChild(Element("div", "Name", values[0]));
  var lng = CoordinateText(at.lng, true);
  var lat = CoordinateText(at.lat, false);
  box.appendChild(Element("div", "Line", e_bLngFirst ? lng + ", " + lat : lat + ", " + lng));
  if (values[3]) box.appendChild(Element("div", "Line", values[3]));
  var memo = Element("input");
  memo.type = "text";
  memo.value = values[4];
  memo.maxLength = 255;
  box.appendChild(memo);
  var buttons = Element("div", "Buttons");
  buttons.appendChild(ActionLink("OnAdd", e_aLabels[0], function () {
    QueueMessage(0, CurrentFields(marker, memo.value));
  }));
  buttons.appendChild(ActionLink("OnInsert", e_aLabels[1], function () {
    QueueMessage(1, CurrentFields(marker, memo.value));
  }));
  buttons.appendChild(ActionLink("OnUpdate", e_aLabels[2], function () {
    var now = CurrentFields(marker, memo.value);
    QueueMessage(2, values.concat([now[1], now[2], now[4]]));
  }));
  buttons.appendChild(ActionLink("OnUndo", e_aLabels[3], function () {
    marker.setLatLng(marker.qOrigin);
  }));
  buttons.appendChild(ActionLink("OnDelete", e_aLabels[4], function () {
    QueueMessage(4, values);
  }));
  buttons.appendChild(ActionLink("OnRemove", e_aLabels[5], function () {
    RemoveMarker(marker);
  }));
  buttons.appendChild(ActionLink("OnClose", e_aLabels[6], function () {
    marker.closePopup();
  }));
  box.appendChild(buttons);
  var columns = Element("div", "Columns", e_aLabels[7] + ":");
  for (var column = 0; column < 5; ++column) {
    (function (digit) {
      var link = Element("a", null, e_aColumns[digit]);
      link.href = "javascript:void(0)";
      link.addEventListener("click", function (event) {
        event.preventDefault();
        QueueMessage(5, values.concat([String(digit)]));
      });
      columns.appendChild(link);
    })(column);
  }
  box.appendChild(columns);
  return box;
}

// Markers get their window and handlers when first opened: a hundred thousand of
// them are made while the page starts.
function OpenInfo(marker) {
  if (!marker.qPrepared) {
    marker.qPrepared = true;
    marker.bindPopup(InfoWindow, {maxWidth: 320, autoPan: true});
    marker.on("popupopen", OnPopupOpen);
    marker.on("popupclose", OnPopupClose);
    marker.on("dragend", OnMarkerDragEnd);
  }
  if (!marker.isPopupOpen()) marker.openPopup();
}

// Clicks reach the cluster group for all its markers.
function OnMarkerClick(event) {
  QueueMessage(3, event.layer.qValues);
  OpenInfo(event.layer);
}

// Only the marker whose window is open can be dragged: a hundred thousand draggable
// markers would make panning the map slow.
function OnPopupOpen(event) {
  e_OpenMarker = event.target;
  event.target.qOrigin = event.target.getLatLng();
  if (event.target.dragging) event.target.dragging.enable();
}

function OnPopupClose(event) {
  if (event.target.dragging) event.target.dragging.disable();
  if (e_OpenMarker === event.target) e_OpenMarker = null;
}

function OnMarkerDragEnd(event) {
  var marker = event.target;
  var now = CurrentFields(marker, marker.qValues[4]);
  QueueMessage(2, marker.qValues.concat([now[1], now[2], now[4]]));
}

var GraticuleLayer = L.GridLayer.extend({
  createTile: function (coords) {
    var tile = document.createElement("canvas");
    var size = this.getTileSize();
    tile.width = size.x;
    tile.height = size.y;
    var context = tile.getContext("2d");
    var topLeft = coords.scaleBy(size);
    var bottomRight = topLeft.add(size);
    var map = this._map;
    var nw = map.unproject(topLeft, coords.z);
    var se = map.unproject(bottomRight, coords.z);
    var step = GridStep(coords.z);
    context.strokeStyle = "#b8c4cc";
    context.fillStyle = "#6a7a86";
    context.font = "10px sans-serif";
    context.lineWidth = 1;
    for (var lng = Math.ceil(nw.lng / step) * step; lng <= se.lng; lng += step) {
      var x = Math.round(map.project([0, lng], coords.z).x - topLeft.x) + 0.5;
      context.beginPath();
      context.moveTo(x, 0);
      context.lineTo(x, size.y);
      context.stroke();
      context.fillText(Number(lng.toFixed(3)) + "\u00b0", x + 2, 10);
    }
    for (var lat = Math.ceil(se.lat / step) * step; lat <= nw.lat; lat += step) {
      var y = Math.round(map.project([lat, 0], coords.z).y - topLeft.y) + 0.5;
      context.beginPath();
      context.moveTo(0, y);
      context.lineTo(size.x, y);
      context.stroke();
      context.fillText(Number(lat.toFixed(3)) + "\u00b0", 2, y - 2);
    }
    return tile;
  }
});

function GridStep(zoom) {
  var steps = [30, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002, 0.0001];
  var wanted = 360 / Math.pow(2, zoom) / 2;
  for (var i = 0; i < steps.length; ++i) {
    if (steps[i] <= wanted) return steps[i];
  }
  return steps[steps.length - 1];
}

function AddScale() {
  if (e_Scale) e_Map.removeControl(e_Scale);
  e_Scale = L.control.scale({metric: e_bMetricUnit, imperial: !e_bMetricUnit});
  e_Scale.addTo(e_Map);
}

function SavedView() {
  try {
    var view = JSON.parse(window.localStorage.getItem("quillmap.view") || "null");
    if (view && isFinite(view.lat) && isFinite(view.lng) && isFinite(view.zoom)) return view;
  } catch (e) {
  }
  return null;
}

function SaveView() {
  if (!e_bUseCookie) return;
  try {
    var at = e_Map.getCenter();
    window.localStorage.setItem("quillmap.view", JSON.stringify({lat: at.lat, lng: at.lng, zoom: e_Map.getZoom()}));
  } catch (e) {
  }
}

function OnLoad() {
  try {
    // The marker clusters need a view before they are added.
    e_Map = L.map("Map", {worldCopyJump: true, preferCanvas: true, minZoom: 1, maxZoom: 19});
    e_Map.setView([20, 0], 2);
    if (e_szTileUrl) {
      L.tileLayer(e_szTileUrl, {maxZoom: 19, attribution: e_szTileAttribution}).addTo(e_Map);
    } else {
      new GraticuleLayer({maxZoom: 19}).addTo(e_Map);
    }
    AddScale();
    e_Cluster = L.markerClusterGroup({chunkedLoading: true, showCoverageOnHover: false, maxClusterRadius: 60});
    e_Cluster.on("click", OnMarkerClick);
    e_Map.addLayer(e_Cluster);
    e_Loading = [];
    LoadMarker(null);
    var loaded = e_Loading;
    e_Loading = null;
    e_Cluster.addLayers(loaded);
    var saved = e_bUseCookie ? SavedView() : null;
    if (loaded.length) {
      // From the markers themselves: the clusters may still be loading in chunks.
      var bounds = L.latLngBounds(loaded.map(function (marker) { return marker.getLatLng(); }));
      e_Map.fitBounds(bounds, {maxZoom: 15, padding: [20, 20]});
    } else if (saved) {
      e_Map.setView([saved.lat, saved.lng], saved.zoom);
    }
    e_Map.on("moveend", SaveView);
    e_Queue.push("Quillmap");
  } catch (e) {
    e_Queue.push("Terminate Google Maps");
  }
}

window.addEventListener("load", OnLoad);
