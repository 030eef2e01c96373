/*
 * Runs HTTP requests against a small local server that can be told to fail, stall or cut off, and
 * checks how each outcome is reported. A request moves forward only when it is polled, so the
 * tests either pump until it is done or call PollHttp() by hand to count the steps. Outcomes fall
 * into three groups: success, a protocol error when the server answered with a failure status, and
 * a connection error when no full answer came. Local file addresses and aborted requests report
 * through the same results.
 */
#include "engine/net/http_request.h"

#include <gtest/gtest.h>

#include "tests/support/content_server.h"

namespace {

using engine::HttpRequest;
using engine::HttpResult;
using test_support::PumpUntil;
using test_support::ServedFolder;
using tools::Fault;
using tools::FaultRule;

// Polls until the request is done, whatever its result. If the pump gives up, the check fails but
// the request is still returned, so the caller's checks run on an unfinished one.
std::shared_ptr<HttpRequest> Fetch(const std::string& url, int32_t timeout = 10) {
  auto request = HttpRequest::Get(url, timeout);
  EXPECT_TRUE(PumpUntil([&] { return request->isDone(); }));
  return request;
}

TEST(HttpRequestTest, SuccessGivesBodyAsBytesAndText) {
  ServedFolder served;
  served.Write("Android/GameConfig.json", "{\"token\":\"x\"}");
  auto request = Fetch(served.Url("Android/GameConfig.json"));
  EXPECT_EQ(request->result(), HttpResult::Success);
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_FALSE(request->isHttpError());
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "{\"token\":\"x\"}");
  // The body is 13 bytes: two braces, "token" and "x" with their quotes (7 and 3), and the colon.
  EXPECT_EQ(request->bytes().size(), 13u);
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
}

TEST(HttpRequestTest, HttpFailuresAreProtocolErrorsWithTheirStatus) {
  ServedFolder served;
  served.Write("a.bin", "abc");
  // The file exists, so the 500 comes from the fault alone, while the 404 comes from a path that
  // was never written.
  served.server().SetFault("/a.bin", FaultRule{Fault::ServerError});
  struct Case {
    std::string path;
    int64_t status;
  };
  for (const Case& c : {Case{"missing.bin", 404}, Case{"a.bin", 500}}) {
    auto request = Fetch(served.Url(c.path));
    EXPECT_EQ(request->result(), HttpResult::ProtocolError) << c.path;
    EXPECT_TRUE(request->isHttpError());
    // A failure status is still an answer, so it must not count as a network error.
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_FALSE(request->error().empty());
  }
}

TEST(HttpRequestTest, NetworkFailuresAreConnectionErrors) {
  ServedFolder served;
  std::string big(200000, 'x');
  served.Write("cut.bin", big);
  served.Write("slow.bin", "late");
  served.server().SetFault("/cut.bin", FaultRule{Fault::CutOff, 0, 1000});
  served.server().SetFault("/slow.bin", FaultRule{Fault::Slow, 5000});

  // Nothing listens on this port, so there is no response and the status stays 0.
  auto refused = Fetch("http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/x.bin");
  EXPECT_EQ(refused->result(), HttpResult::ConnectionError);
  EXPECT_EQ(refused->responseCode(), 0);

  auto cut = Fetch(served.Url("cut.bin"));
  EXPECT_EQ(cut->result(), HttpResult::ConnectionError);
  EXPECT_TRUE(cut->isNetworkError());
  // The connection broke partway, so what arrived is shorter than the 200000 bytes served.
  EXPECT_LT(cut->bytes().size(), big.size());

  // The time-out bounds the whole request, in whole seconds.
  auto slow = Fetch(served.Url("slow.bin"), 1);
  EXPECT_EQ(slow->result(), HttpResult::ConnectionError);
  EXPECT_EQ(slow->error(), "Request timeout");
}

TEST(HttpRequestTest, ProgressRisesWhileTheBodyArrives) {
  ServedFolder served;
  served.Write("big.bin", std::string(40000, 'y'));
  served.server().SetFault("/big.bin", FaultRule{Fault::Trickle, 150, 0, 10000});
  auto request = HttpRequest::Get(served.Url("big.bin"), 10);
  // Starts at -1, so the test fails if the request finishes without one reading in between.
  float seenMidway = -1;
  ASSERT_TRUE(PumpUntil([&] {
    // Readings taken after the end are left out: they would be 1 and hide a progress that jumps
    // straight from 0.
    if (!request->isDone() && request->progress() > 0) seenMidway = request->progress();
    return request->isDone();
  }));
  EXPECT_GT(seenMidway, 0.0f);
  EXPECT_LT(seenMidway, 1.0f);
  EXPECT_EQ(request->result(), HttpResult::Success);
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
}

TEST(HttpRequestTest, FileAddressesReadLocalFilesAndNeverFinishInTheirFirstFrame) {
  test_support::ScratchFolder folder;
  folder.Write("UpdateInfo/updatefilesbin.txt.ab", "PK-bytes");
  auto request =
      HttpRequest::Get("file://" + (folder / "UpdateInfo/updatefilesbin.txt.ab").string(), 5);
  engine::PollHttp();  // the frame it started in
  EXPECT_FALSE(request->isDone());
  // A local file is done on the second poll, so code that waits a frame works the same for files
  // and for the network.
  engine::PollHttp();
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), HttpResult::Success);
  EXPECT_EQ(request->text(), "PK-bytes");

  // A missing file has no status to report, so it counts as a connection error, not as a 404.
  auto missing = Fetch("file://" + (folder / "nothing.ab").string());
  EXPECT_EQ(missing->result(), HttpResult::ConnectionError);
}

TEST(HttpRequestTest, AbortEndsTheRequestAndCallbacksRunOnce) {
  ServedFolder served;
  served.Write("a.txt", "hello");
  served.Write("b.txt", "slow");
  served.server().SetFault("/b.txt", FaultRule{Fault::Slow, 3000});
  int calls = 0;
  auto request = HttpRequest::Get(served.Url("a.txt"), 5);
  request->SetOnDone([&](HttpRequest& done) {
    ++calls;
    EXPECT_EQ(done.text(), "hello");
  });
  ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
  // Further polls after the end must not run the callback again.
  for (int i = 0; i < 5; ++i) engine::PollHttp();
  EXPECT_EQ(calls, 1);

  auto aborted = HttpRequest::Get(served.Url("b.txt"), 5);
  engine::PollHttp();
  // Abort() takes effect at once: the result, the error text and the empty in-flight list are
  // checked without another poll.
  aborted->Abort();
  EXPECT_EQ(aborted->result(), HttpResult::ConnectionError);
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_EQ(engine::HttpPoller::Shared().InFlight(), 0u);
}

TEST(HttpRequestTest, SeveralRequestsRunSideBySide) {
  ServedFolder served;
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 8; ++i) {
    // Each body has its own length, 1 to 8 bytes, so answers given to the wrong request would
    // show.
    served.Write("f" + std::to_string(i), std::string(static_cast<size_t>(i + 1), 'z'));
    requests.push_back(HttpRequest::Get(served.Url("f" + std::to_string(i)), 5));
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& r : requests) {
      if (!r->isDone()) return false;
    }
    return true;
  }));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(requests[i]->bytes().size(), static_cast<size_t>(i + 1));
}

}  // namespace
