// The platform's seams that differ between the desktop and Android, each tried with fakes: the
// save path from a fake environment and a fake internal storage, assets through SDL's file
// streams over a folder standing in for an APK, fonts from a folder standing in for Android's,
// and the HTTP client over a fake transport.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include "draw_fixture.h"
#include "platform/http.h"
#include "platform/label.h"
#include "platform/save_path.h"
#include "platform/system_fonts.h"

namespace {

namespace fs = std::filesystem;

TEST(SavePath, XdgFromAnAbsoluteDataFolderElseHome) {
    struct Case {
        const char *xdg, *home, *save;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/tollmere/save.db"},
        {"/data/", "/home/p", "/data/tollmere/save.db"},
        {nullptr, "/home/p/", "/home/p/.local/share/tollmere/save.db"},
        {"relative", "/home/p", "/home/p/.local/share/tollmere/save.db"},
        {"", "", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        std::map<std::string, const char*> env = {{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
        auto get = [&](const char* name) -> const char* { return env[name]; };
        EXPECT_EQ(pf::xdgSavePath(get), c.save) << (c.xdg ? c.xdg : "-");
    }
}

TEST(SavePath, InternalStorageOnlyWhenAbsolute) {
    struct Case {
        const char *storage, *save;
    };
    const Case cases[] = {
        {"/data/user/0/jp.korvane.tollmere/files",
         "/data/user/0/jp.korvane.tollmere/files/save.db"},
        {"/data/data/jp.korvane.tollmere/files/", "/data/data/jp.korvane.tollmere/files/save.db"},
        {"files", ""},
        {"", ""},
        {nullptr, ""},  // SDL could not ask the activity
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::internalSavePath([&] { return c.storage; }), c.save)
            << (c.storage ? c.storage : "(null)");
    }
    EXPECT_EQ(pf::internalSavePath(nullptr), "");
}

// A folder read as an APK's assets are: through SDL's streams under a prefix.
class StreamSource : public drawtest::DrawTest {};

TEST_F(StreamSource, FindsAndReadsWhatItsStreamsOpen) {
    fs::create_directories(path("views"));
    picture("views/bg4-1.png", 20, 10, {255, 0, 0, 255});
    pf::Assets::get().setSource(
        std::make_unique<pf::StreamAssets>(dir_.string() + "/", "views/bg4-1.png"));
    std::string why;
    EXPECT_TRUE(pf::Assets::get().source()->usable(&why)) << why;
    EXPECT_EQ(pf::Assets::get().fullPath("views/bg4-1.png"), path("views/bg4-1.png"));
    for (const char* name :
         {"views/none.png", "", "../secret.png", "views/../../x.png", "/etc/hostname"}) {
        EXPECT_EQ(pf::Assets::get().fullPath(name), "") << name;
    }
    pf::Texture* t = pf::TextureCache::get().addImage("views/bg4-1.png");
    EXPECT_EQ(t->width(), 20);
    EXPECT_EQ(t->height(), 10);
    ASSERT_NE(t->pixels(), nullptr);
    EXPECT_EQ(drawtest::pixel(t->pixels(), 5, 5).r, 255);

    // Without its probe the source is not usable, and says what it missed.
    pf::StreamAssets empty(dir_.string() + "/nothing/", "fonts/ipamp.ttf");
    EXPECT_FALSE(empty.usable(&why));
    EXPECT_NE(why.find("fonts/ipamp.ttf"), std::string::npos) << why;
}

TEST_F(StreamSource, ReadingStopsAtTheLimit) {
    picture("big.png", 64, 64, {0, 0, 255, 255});
    std::vector<unsigned char> bytes;
    std::string why;
    const auto size = std::size_t(fs::file_size(path("big.png")));
    EXPECT_TRUE(pf::readStream(path("big.png"), size, &bytes, &why)) << why;
    EXPECT_EQ(bytes.size(), size);
    EXPECT_FALSE(pf::readStream(path("big.png"), size - 1, &bytes, &why));
    EXPECT_FALSE(pf::readStream(path("none.png"), size, &bytes, &why));
    EXPECT_EQ(why, "cannot be read");
}

// Android's font folder has no index: the newest of the known files with Japanese wins, and
// labels draw with it.
class FontFolder : public drawtest::DrawTest {
  protected:
    void TearDown() override {
        pf::setSystemFonts(nullptr);
        DrawTest::TearDown();
    }
    void touch(const std::string& name) { std::ofstream(path("system/" + name)) << "font"; }
};

TEST_F(FontFolder, NewestKnownFileWins) {
    fs::create_directories(path("system"));
    pf::FontDirectory fonts(path("system"), pf::androidJapaneseFonts());
    EXPECT_EQ(fonts.find("arial"), "");
    EXPECT_EQ(linesMentioning("no font with Japanese"), 1);
    touch("Roboto-Regular.ttf");  // no Japanese: never chosen
    touch("DroidSansFallback.ttf");
    EXPECT_EQ(fonts.find("arial"), path("system/DroidSansFallback.ttf"));
    touch("MTLmr3m.ttf");
    EXPECT_EQ(fonts.find("arial"), path("system/MTLmr3m.ttf"));
    // A folder of that name is not a font.
    fs::create_directories(path("system/NotoSansCJK-Regular.ttc"));
    EXPECT_EQ(fonts.find(""), path("system/MTLmr3m.ttf"));
    fs::remove(path("system/NotoSansCJK-Regular.ttc"));
    touch("NotoSansCJK-Regular.ttc");
    EXPECT_EQ(fonts.find("sans-serif"), path("system/NotoSansCJK-Regular.ttc"));
}

TEST_F(FontFolder, LabelsDrawWithTheFolderFont) {
    // Debian's IPA Gothic, under the name Android 7 gives its CJK font.
    const char* gothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    if (!fs::exists(gothic)) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    fs::create_directories(path("system"));
    fs::copy_file(gothic, path("system/NotoSansCJK-Regular.ttc"));
    pf::setSystemFonts(
        std::make_unique<pf::FontDirectory>(path("system"), pf::androidJapaneseFonts()));
    EXPECT_EQ(pf::Label::resolveFont("a family only this test asks for"),
              path("system/NotoSansCJK-Regular.ttc"));
    pf::Texture* t = pf::Label::renderText("日本語", "a family only this test asks for", 20);
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->width(), 20);
}

// A transport that answers from a table as soon as it is run, and notes how it was stopped.
class FakeTransport : public pf::HttpTransport {
  public:
    struct Seen {
        int begun = 0, interrupted = 0, abandoned = 0;
    };
    explicit FakeTransport(Seen& seen) : seen_(seen) {}
    bool begin(std::uint64_t id, const std::string& url, std::string* error) override {
        ++seen_.begun;
        if (url.find("refuse") != std::string::npos) {
            *error = "refused to begin";
            return false;
        }
        Result r;
        r.id = id;
        if (url.find("404") != std::string::npos) {
            r.transferred = true;
            r.code = 404;
            r.body = {'n', 'o'};
        } else if (url.find("down") != std::string::npos) {
            r.error = "server down";
        } else {
            r.transferred = true;
            r.code = 200;
            r.body = {'o', 'k'};
        }
        waiting_.push_back(std::move(r));
        return true;
    }
    std::vector<Result> run(int) override {
        std::vector<Result> out(waiting_.begin(), waiting_.end());
        waiting_.clear();
        return out;
    }
    bool busy() const override { return !waiting_.empty(); }
    void wake() override {}
    void interrupt() override { ++seen_.interrupted; }
    void abandon() override { ++seen_.abandoned; }

  private:
    Seen& seen_;
    std::deque<Result> waiting_;
};

TEST(HttpSeam, TheClientMakesResponsesOfWhatItsTransportGives) {
    FakeTransport::Seen seen;
    pf::HttpClient& http = pf::HttpClient::get();
    http.setTransportFactory([&] { return std::make_unique<FakeTransport>(seen); });
    struct Case {
        std::string url;
        bool succeeded;
        long code;
        std::string error, body;
    };
    const Case cases[] = {
        {"http://fake/ok", true, 200, "", "ok"},
        {"http://fake/404", false, 404, "HTTP 404", "no"},
        {"http://fake/down", false, 0, "server down", ""},
        {"http://fake/refuse", false, 0, "refused to begin", ""},
        {"ftp://fake/", false, 0, "unsupported URL scheme", ""},  // never reaches the transport
    };
    std::map<std::string, pf::HttpResponse> got;
    for (const Case& c : cases) {
        http.get(c.url, nullptr, [&](pf::Ref*, const pf::HttpResponse& r) { got[r.url] = r; });
    }
    http.dispatchResponses(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ASSERT_EQ(got.count(c.url), 1u);
        const pf::HttpResponse& r = got[c.url];
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(std::string(r.body.begin(), r.body.end()), c.body);
    }
    EXPECT_EQ(seen.begun, 4);
    http.shutdown();
    EXPECT_EQ(seen.interrupted, 1);
    EXPECT_EQ(seen.abandoned, 1);
    http.setTransportFactory(nullptr);
}

}  // namespace
