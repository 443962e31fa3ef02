/*
 * A fake device served over a LoopbackServer. A fixed pois page is registered by exact path, and
 * every other request falls through to Serve. Serve answers with the folder page, the delete page
 * or a capture's bytes, and with 404 for anything else. captures_ is guarded by mutex_ because
 * SetCaptures runs on the test thread while Serve runs on the server's thread.
 */
#pragma once
// A navigation device on 127.0.0.1 that offers screen captures: a dump-folder device
// (kind 1, bmp files under /dumps) or a live-screendump device (kind 2, png files
// under /personal/screendump), with its folder page, files and delete-all page.
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_server.h"

namespace quill::test {

struct DeviceCapture {
  std::string name;   // without extension
  std::string date;   // the page's date cell
  std::string bytes;  // served as the file
};

class CaptureDevice {
 public:
  // The pois handler matches only a GET of that exact path; everything else reaches the HandleAll
  // fallback.
  CaptureDevice(int kind, std::vector<DeviceCapture> captures) : kind_(kind), captures_(std::move(captures)) {
    server_.Handle("GET", "/personal/pois", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<html><body>pois</body></html>", "text/html");
    });
    server_.HandleAll([this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
  }

  std::string Url() const { return server_.Url(""); }
  LoopbackServer& server() { return server_; }
  void SetCaptures(std::vector<DeviceCapture> captures) {
    std::lock_guard lock(mutex_);
    captures_ = std::move(captures);
  }
  // Every received target in arrival order, query included.
  std::vector<std::string> Targets() const {
    std::vector<std::string> out;
    for (const RecordedRequest& r : server_.Requests()) out.push_back(r.target);
    return out;
  }

 private:
  std::string Folder() const { return kind_ == 1 ? "/dumps" : "/personal/screendump"; }
  std::string Extension() const { return kind_ == 1 ? ".bmp" : ".png"; }

  std::string Page() const {
    std::string page = "<html><body><table>\n";
    // Only kind 1 lists latest.bmp, and it has no capture entry, so fetching it gets 404 unless a
    // capture is named latest.
    if (kind_ == 1) page += "<tr><td><a href=\"/dumps/latest.bmp\">/dumps/latest.bmp</a></td><td>now</td></tr>\n";
    for (const DeviceCapture& c : captures_) {
      const std::string file = c.name + Extension();
      // A kind 1 link shows the full path, a kind 2 link only the file name.
      const std::string text = kind_ == 1 ? "/dumps/" + file : file;
      page += "<tr><td><a href=\"" + Folder() + "/" + file + "\">" + text + "</a></td><td>" + c.date + "</td></tr>\n";
    }
    return page + "</table></body></html>";
  }

  void Serve(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard lock(mutex_);
    if (q.path == Folder()) return r.set_content(Page(), "text/html");
    // The delete page exists only for kind 1; on kind 2 the same path falls through to the file
    // lookup.
    if (q.path == "/dumps/delete" && kind_ == 1) {
      captures_.clear();
      return r.set_content("<html>deleted</html>", "text/html");
    }
    for (const DeviceCapture& c : captures_) {
      // A file is found only by its exact folder, name and extension.
      if (q.path == Folder() + "/" + c.name + Extension()) return r.set_content(c.bytes, "application/octet-stream");
    }
    r.status = 404;
    r.set_content("<html>Error 404</html>", "text/html");
  }

  int kind_;
  std::mutex mutex_;
  std::vector<DeviceCapture> captures_;
  // Declared last, server_ is destroyed first, stopping its thread before captures_ and mutex_ go
  // away.
  LoopbackServer server_;
};

}  // namespace quill::test
