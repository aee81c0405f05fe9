// The control's own pages with the real engine: failed loads, refused certificates, a page
// whose process is killed, and what those pages and the program's other pages may reach.
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <functional>

#include "config.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "page_script.h"
#include "platform/send_keys.h"
#include "processes.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_script;
using testing_support::run_until;

// A port on which nothing listens: connections to it are refused.
int closed_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Self-signed certificates, valid from 2000 to 2100: one for 127.0.0.1, one for another site.
constexpr const char* kForLoopback = R"(-----BEGIN CERTIFICATE-----
MIIBVTCB/KADAgECAgEBMAoGCCqGSM49BAMCMBQxEjAQBgNVBAMMCTEyNy4wLjAu
MTAgFw0wMDAxMDEwMDAwMDBaGA8yMTAwMDEwMTAwMDAwMFowFDESMBAGA1UEAwwJ
MTI3LjAuMC4xMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEmvsFMQ7PMYlRVXnY
iLOIgjkx5KI2KSO+RnPC49HN9bcituYGUdjlOo2SeABXGE/dRJ5cClOoMIByHvim
AxEmWaM9MDswDwYDVR0RBAgwBocEfwAAATAJBgNVHRMEAjAAMB0GA1UdDgQWBBS4
DBfNqXv67NOvIV+io2XYTP/WbDAKBggqhkjOPQQDAgNIADBFAiB8oxpCqrVXS37R
QusexToOOQ8VDVRWUTc0qcHVfOVOBgIhAKHCfCCs/m+PkRcP291b1OolccKFvwkG
Q6musMwkTeOS
-----END CERTIFICATE-----
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgzyK30y7S1q8LTVJX
7XaTsKh4PztWA6hcPsAE1H8QQRahRANCAASa+wUxDs8xiVFVediIs4iCOTHkojYp
I75Gc8Lj0c31tyK25gZR2OU6jZJ4AFcYT91EnlwKU6gwgHIe+KYDESZZ
-----END PRIVATE KEY-----
)";
constexpr const char* kForOtherSite = R"(-----BEGIN CERTIFICATE-----
MIIBZzCCAQ2gAwIBAgIBAjAKBggqhkjOPQQDAjAYMRYwFAYDVQQDDA1vdGhlci5l
eGFtcGxlMCAXDTAwMDEwMTAwMDAwMFoYDzIxMDAwMTAxMDAwMDAwWjAYMRYwFAYD
VQQDDA1vdGhlci5leGFtcGxlMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEj0Pt
45CdejO4qjKbpiqn9i3BjeD7rywcNomzu7T9kh+JnGgURoebc+KJhwafvk3OhKgf
N2GbM4Mijo7zGPPdYaNGMEQwGAYDVR0RBBEwD4INb3RoZXIuZXhhbXBsZTAJBgNV
HRMEAjAAMB0GA1UdDgQWBBRqvJwhDwe93R2jdDMVUekRojN5yzAKBggqhkjOPQQD
AgNIADBFAiEAtjriNdGxOwfFls/J+O1yUispGxNTdgHqEKSP0oS+nS8CIGxDWiV0
559hO9D2U6m3VWi3T1HJ+6XeClOmRZZwt12V
-----END CERTIFICATE-----
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg9DTX+GHxNtblfShF
zrieQvfmK5hXMeRaijV5fHE8OSChRANCAASPQ+3jkJ16M7iqMpumKqf2LcGN4Puv
LBw2ibO7tP2SH4mcaBRGh5tz4omHBp++Tc6EqB83YZszgyKOjvMY891h
-----END PRIVATE KEY-----
)";

// An HTTPS server on 127.0.0.1 with the given certificate; it counts the requests that reach it.
class TlsServer {
 public:
  explicit TlsServer(const char* pem) {
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(pem, -1, nullptr);
    server_ = soup_server_new("tls-certificate", certificate, nullptr);
    g_object_unref(certificate);
    soup_server_add_handler(
        server_, nullptr,
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
          ++*static_cast<int*>(data);
          soup_server_message_set_status(message, 200, nullptr);
          soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC,
                                           "<title>Secret</title>", 21);
        },
        &requests, nullptr);
    // The socket is bound here, not by soup_server_listen_local(), which leaks the address
    // it looks up to learn the port.
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM,
                                   G_SOCKET_PROTOCOL_TCP, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any_port = g_inet_socket_address_new(loopback, 0);
    g_socket_bind(socket, any_port, TRUE, nullptr);
    g_socket_listen(socket, nullptr);
    GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    soup_server_listen_socket(server_, socket, SOUP_SERVER_LISTEN_HTTPS, nullptr);
    g_object_unref(bound);
    g_object_unref(any_port);
    g_object_unref(loopback);
    g_object_unref(socket);
  }
  ~TlsServer() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/account"; }
  int requests = 0;

 private:
  SoupServer* server_;
  int port_ = 0;
};

class OwnPagesTest : public EngineFormTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_and_show());
    Brow->StatusTextChange.connect([this](const std::string& text) { statuses.push_back(text); });
  }
  // The window goes before what its handlers here write to.
  void TearDown() override { form.reset(); }

  std::string page_text() {
    return run_script(Brow->view(), "document.body.innerText").value_or("");
  }
  bool shows(const std::string& title) {
    return run_until([&] { return Brow->LocationName() == title; }, std::chrono::seconds(20));
  }
  // Waits for the load of the page shown to end: the last event of a load, and for our own
  // pages the last of the failed load's, since they are loaded after it has ended.
  bool settled() {
    return run_until([&] { return !webkit_web_view_is_loading(Brow->view()); });
  }

  std::vector<std::string> statuses;
};

TEST_F(OwnPagesTest, FailedLoadShowsTheAddressAndTheReason) {
  const struct {
    const char* what;
    std::string address;
    std::string reason_part;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(closed_port()) + "/page.htm", "refused"},
      {"unknown host", "http://no-such-host.invalid/page.htm", "no-such-host.invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    statuses.clear();
    Brow->Navigate(c.address);
    ASSERT_TRUE(shows("Cannot open page"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(Brow->LocationURL(), c.address);
    ASSERT_FALSE(statuses.empty());
    const std::string reason = statuses.back();
    EXPECT_NE(reason.find(c.reason_part), std::string::npos) << reason;
    const std::string text = page_text();
    EXPECT_NE(text.find(c.address), std::string::npos) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
  }
}

TEST_F(OwnPagesTest, UntrustedCertificateIsExplainedAndNotPassed) {
  const struct {
    const char* what;
    const char* certificate;
    std::vector<std::string> problems;
  } cases[] = {
      {"self-signed", kForLoopback, {"not signed by an authority"}},
      {"for another site", kForOtherSite,
       {"not signed by an authority", "issued for a different site"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TlsServer server(c.certificate);
    statuses.clear();
    Brow->Navigate(server.url());
    ASSERT_TRUE(shows("Certificate not trusted"))
        << Brow->LocationName() << ::testing::PrintToString(statuses);
    ASSERT_TRUE(settled());
    EXPECT_EQ(Brow->LocationURL(), server.url());
    const std::string text = page_text();
    EXPECT_NE(text.find(server.url()), std::string::npos) << text;
    ASSERT_FALSE(statuses.empty());
    EXPECT_TRUE(statuses.back().starts_with(config::kStatusCertificate)) << statuses.back();
    for (const std::string& problem : c.problems) {
      EXPECT_NE(text.find(problem), std::string::npos) << text;
      EXPECT_NE(statuses.back().find(problem), std::string::npos) << statuses.back();
    }
    // Nothing on the page leads on to the site, and the site was never asked for the page.
    EXPECT_EQ(run_script(Brow->view(), "document.querySelectorAll('a, form, button').length"), "0");
    EXPECT_EQ(server.requests, 0);
  }
}

// Kills the web processes of this test, as a crash would.
void kill_web_processes() {
  for (const auto& process : testing_support::Descendants(getpid()))
    if (process.name == "WebKitWebProces") kill(process.pid, SIGKILL);
}

TEST_F(OwnPagesTest, KilledPageProcessShowsCrashPageAndTheViewGoesOn) {
  HttpServer server;
  server.add("/a.htm", {"<title>A</title>first"});
  server.add("/b.htm", {"<title>B</title>second"});
  const struct {
    const char* then;
    std::function<void()> act;
    std::string title;
  } cases[] = {
      {"Refresh", [&] { Brow->Refresh(); }, "B"},
      {"the Reload link", [&] {
         Brow->SetFocus();
         platform::SendKeys("{TAB}{ENTER}");
       }, "B"},
      {"GoBack", [&] { Brow->GoBack(); }, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.then);
    Brow->Navigate(server.url("/a.htm"));
    ASSERT_TRUE(shows("A"));
    Brow->Navigate(server.url("/b.htm"));
    ASSERT_TRUE(shows("B"));
    statuses.clear();
    WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(Brow->view());
    const guint places = webkit_back_forward_list_get_length(history);
    kill_web_processes();
    ASSERT_TRUE(shows("Page stopped"));
    ASSERT_TRUE(settled());
    // The crash page takes the crashed page's place rather than one of its own.
    EXPECT_EQ(webkit_back_forward_list_get_length(history), places);
    EXPECT_EQ(Brow->LocationURL(), server.url("/b.htm"));
    EXPECT_NE(page_text().find(server.url("/b.htm")), std::string::npos);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), config::kStatusPageCrashed);
    EXPECT_TRUE(webkit_web_view_can_go_back(Brow->view()));
    EXPECT_FALSE(webkit_web_view_can_go_forward(Brow->view()));

    c.act();
    ASSERT_TRUE(shows(c.title));
    ASSERT_TRUE(settled());
    EXPECT_EQ(statuses.back(), config::kStatusDone);
  }
}

// Whether a script in the page read the file: the title becomes "read" or "refused".
// A page that shows a local picture if it can: its title becomes "shown" or "refused".
std::string picture_page(const std::string& path) {
  return "<title>waiting</title><img src='file://" + path +
         "' onload=\"document.title = 'shown'\" onerror=\"document.title = 'refused'\">";
}

// A PNG picture of one transparent pixel.
std::string pixel() {
  gsize length = 0;
  guchar* bytes = g_base64_decode(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAAC0lEQVR4nGNgAAIAAAUAAXpeqz8AAAAASUVORK5CYII=",
      &length);
  std::string picture(reinterpret_cast<char*>(bytes), length);
  g_free(bytes);
  return picture;
}

TEST_F(OwnPagesTest, ProgramPagesShowNoOtherLocalFile) {
  // A folder that no page came from.
  testing_support::TempDir elsewhere;
  const std::string picture = elsewhere.path() + "/secret.png";
  testing_support::write_file(picture, pixel());
  auto outcome = [&] {
    run_until([&] { return Brow->LocationName() == "shown" || Brow->LocationName() == "refused"; });
    return Brow->LocationName();
  };
  int committed = 0;
  Brow->NavigateComplete2.connect([&] { ++committed; });
  auto show_page = [&](const std::string& address) {
    const int before = committed;
    Brow->Navigate(address);
    run_until([&] { return committed > before; });
    return outcome();
  };

  EXPECT_EQ(show_page("about:" + picture_page(picture)), "refused") << "about: page";

  Brow->Navigate("http://127.0.0.1:" + std::to_string(closed_port()) + "/");
  ASSERT_TRUE(shows("Cannot open page"));
  ASSERT_TRUE(settled());
  EXPECT_EQ(run_script(Brow->view(), "window.origin"), "null") << "an error page is nobody's";
  run_script(Brow->view(), "const img = document.createElement('img');"
                           "img.onload = () => document.title = 'shown';"
                           "img.onerror = () => document.title = 'refused';"
                           "img.src = 'file://" + picture + "'; document.body.append(img); 0");
  EXPECT_EQ(outcome(), "refused") << "error page";

  // The picture itself is fine: a local page beside it shows it.
  testing_support::write_file(elsewhere.path() + "/beside.htm", picture_page(picture));
  EXPECT_EQ(show_page(elsewhere.path() + "/beside.htm"), "shown");
}

TEST_F(OwnPagesTest, PagesRunInsideTheSandbox) {
  const std::string secret = folder.path() + "/secret.txt";
  testing_support::write_file(secret, "private");
  int web_processes = 0;
  for (const auto& process : testing_support::Descendants(getpid())) {
    if (process.name != "WebKitWebProces") continue;
    ++web_processes;
    SCOPED_TRACE(process.pid);
    const auto up = testing_support::Descendants(getpid());
    const auto parent = std::find_if(up.begin(), up.end(), [&](const auto& p) {
      return p.pid == process.parent;
    });
    ASSERT_NE(parent, up.end());
    EXPECT_EQ(parent->name, "bwrap");
    // The page's process sees a file system of its own, without our files.
    EXPECT_TRUE(testing_support::file_exists("/proc/" + std::to_string(process.pid) + "/root/usr/lib")); EXPECT_FALSE(testing_support::file_exists("/proc/" + std::to_string(process.pid) + "/root" +
                                              secret));
  }
  EXPECT_GT(web_processes, 0);
}

TEST_F(OwnPagesTest, BusyPageProcessEndsWhenTheWindowCloses) {
  Brow->Navigate("about:<title>Busy</title><script>setTimeout(() => { while (true) {} }, 0)</script>");
  ASSERT_TRUE(shows("Busy"));
  std::vector<testing_support::ProcessSeen> pages;
  for (const auto& process : testing_support::Descendants(getpid()))
    if (process.name == "WebKitWebProces") pages.push_back(process);
  ASSERT_FALSE(pages.empty());
  form->Unload(app::vbFormControlMenu);
  for (const auto& page : pages)
    EXPECT_TRUE(testing_support::wait_until([&] { return !testing_support::StillRunning(page); },
                                            std::chrono::seconds(5)));
}

}  // namespace
