// A web server on 127.0.0.1 for one test, answering from a table of pages. It runs on the
// test's own main loop, so a test serves pages while it waits for the engine. Each answer
// closes its connection.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _GSocketService GSocketService;

namespace testing_support {

struct HttpConnection;

class HttpServer {
 public:
  struct Page {
    std::string body;
    std::string content_type = "text/html";
    unsigned status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};  // the answer waits this long, as a slow site does
    bool held = false;  // the answer waits for release(), as a site that hangs does
    // With a delay or held, this much of the body goes at once, before the wait: a page that
    // has begun to arrive and is then held back.
    std::size_t sent_first = 0;
  };

  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void add(const std::string& path, Page page) { pages_[path] = std::move(page); }
  // Answers the held requests for path, and from now on every request for it at once.
  void release(const std::string& path);
  // "http://127.0.0.1:PORT" followed by path.
  std::string url(const std::string& path) const;
  // The paths asked for so far, in order, without their queries.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  friend struct HttpConnection;
  void close(HttpConnection* connection);
  GSocketService* service_;
  std::vector<std::unique_ptr<HttpConnection>> connections_;
  std::string base_url_;
  std::map<std::string, Page> pages_;
  std::vector<std::string> requests_;
};

}  // namespace testing_support
