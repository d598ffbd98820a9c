// The save file as the game uses it, against odd files on disk: each row sets
// the folder up, plays three uses that store, and checks what the game read,
// what it said and what is kept. Then the store itself: one read, reads that
// see every write, stores skipped when nothing changed, one warning per
// streak of failures, and the writer thread flushed at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "runtime/ini.h"
#include "runtime/save_store.h"
#include "runtime/world.h"
#include "core/save_file.h"

namespace {

namespace fs = std::filesystem;

// Puts odd files on disk, lets game::SaveFile read and store through a World's save folder, and
// compares the values read, the warnings on stderr and the files left behind. The first half is a
// table: each OddFile row prepares a folder, OddSaveFile plays the same three uses on it, and the
// row's own check looks at the result. The second half tests the store's counters, writer thread,
// failure warnings, rotation of damaged copies and removal of temporaries. Both halves share the
// refuse_stores flag, which the stores' hook reads, so each fixture resets it on teardown. A use
// lasts as long as its SaveFile object, hence the many small scopes.
struct FreshDir {
    FreshDir() {
        std::string tmpl = ::testing::TempDir() + "/save_store_XXXXXX";
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer. ADD_FAILURE is used because gtest's ASSERT macros return from the function,
        // which a constructor does not allow.
        if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp " << tmpl;
        path = tmpl;
    }
    ~FreshDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed comparison with the expected text.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the next line runs.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// While true, the stores of the worlds handed the hook stop before the rename.
std::atomic<bool> refuse_stores{false};
// The flag is read afresh at each store, so a test can switch refusal on and off after installing
// the hook. It is atomic because the writer thread may be the one asking.
void refuse_stores_of(rt::World& w) {
    w.save_folder().store().set_fail_before_rename_for_tests([] { return refuse_stores.load(); });
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct OddFile {
    const char* name;
    std::function<void(const fs::path& dir)> set_up;
    bool defaults;  // settings/music reads as the default
    int warnings;   // lines starting "warning:" over three storing uses
    std::function<void(const fs::path& dir)> kept;  // what is on disk after
    bool stores = true;  // the new value reaches save.ini
    const char* save_dir = "";  // the save folder, under the row's folder
    const char* says = "";      // what the warnings say
};

// Already one byte over the limit by itself, so any header put before it keeps the file too large.
const std::string kBig(rt::kSaveFileLimit + 1, 'x');
// A good save file of `size` bytes: blank lines after its one key.
std::string padded_to(std::size_t size) {
    // This head is 19 bytes, and size must be at least that: the subtraction below is unsigned and
    // would wrap for a smaller one.
    std::string text = "[settings]\nmusic=0\n";
    return text + std::string(size - text.size(), '\n');
}

// A valid file so near the read bound that the uses' "[ads]\ntotal=N\n" takes it over.
std::string just_under_the_bound() {
    std::string text = "[settings]\nmusic=0\n[foreign]\n";
    // Each line adds about ten bytes, so the loop ends some 90 bytes short of the limit and leaves
    // room for the padding line.
    for (int i = 0; text.size() < rt::kSaveFileLimit - 100; ++i) text += "k" + std::to_string(i) + "=1\n";
    // The x's and the closing "=1\n" bring the text to exactly the limit minus 5. The uses then
    // add "[ads]\ntotal=1\n", 14 bytes, which makes it 9 bytes too long.
    return text + std::string(rt::kSaveFileLimit - 5 - text.size() - 3, 'x') + "=1\n";
}

mode_t mode_of(const fs::path& p) {
    // stat follows links, so this is the mode of the file a link points to. A path that cannot be
    // read gives 0, which matches no expected mode.
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void no_temporaries_in(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Each row lists the name, the set-up, whether music reads as the default, the number of warnings
// and the check of what is kept. The last three fields are given where a row needs other values.
// The warning count covers all three uses, so a row with 1 also requires that the second and third
// use stay quiet.
const OddFile kOddFiles[] = {
    {"a_plain_file", [](const fs::path& d) { put(d / "save.ini", "[settings]\nmusic=0\n"); }, false, 0,
     [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "save.ini.damaged")); }},
    {"a_folder", [](const fs::path& d) { fs::create_directory(d / "save.ini"); }, true, 1,
     [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "save.ini.damaged")); }},
    {"a_fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "save.ini").c_str(), 0644), 0); }, true, 1,
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "save.ini.damaged")); }},
    {"a_link_to_dev_zero", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "save.ini"); }, true, 1,
     [](const fs::path& d) { EXPECT_EQ(fs::read_symlink(d / "save.ini.damaged"), "/dev/zero"); }},
    {"too_large", [](const fs::path& d) { put(d / "save.ini", "[settings]\nmusic=0\n" + kBig); }, true, 1,
     [](const fs::path& d) { EXPECT_EQ(bytes_of(d / "save.ini.damaged"), "[settings]\nmusic=0\n" + kBig); }},
    // Comments are no damage; the size bound itself is read, one byte more is
    // not; damaged bytes already kept as the newest copy are not kept again.
    {"comment_lines", [](const fs::path& d) { put(d / "save.ini", "# mine\n[settings]\n; off\nmusic=0\n"); },
     false, 0, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "save.ini.damaged")); }},
    {"exactly_the_size_bound", [](const fs::path& d) { put(d / "save.ini", padded_to(rt::kSaveFileLimit)); },
     false, 0, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "save.ini.damaged")); }},
    {"one_byte_over_the_bound", [](const fs::path& d) { put(d / "save.ini", padded_to(rt::kSaveFileLimit + 1)); },
     true, 1,
     [](const fs::path& d) { EXPECT_EQ(bytes_of(d / "save.ini.damaged"), padded_to(rt::kSaveFileLimit + 1)); }},
    {"damaged_bytes_already_kept",
     [](const fs::path& d) {
         put(d / "save.ini", "bad\n");
         put(d / "save.ini.damaged", "bad\n");
     },
     true, 1,
     [](const fs::path& d) {
         // The bytes to keep equal the newest copy, so nothing is rotated and no .1 appears.
         // Otherwise a file that is damaged the same way again would push older copies out.
         EXPECT_EQ(bytes_of(d / "save.ini.damaged"), "bad\n");
         EXPECT_FALSE(fs::exists(d / "save.ini.damaged.1"));
     }},
    {"temporaries_of_a_killed_store",
     [](const fs::path& d) {
         // The first three temporaries carry the save's name, or that of one of its damaged
         // copies, followed by .tmp- and six letters or digits. The last two differ in one part
         // each: notes is another file's name, and long-name is not six characters.
         put(d / "save.ini", "[settings]\nmusic=0\n");
         put(d / "save.ini.tmp-Ab12Cd", "[settings]\nmusic=1\n");
         put(d / "save.ini.damaged.tmp-XyZ987", "x");
         put(d / "save.ini.damaged.2.tmp-q1w2e3", "x");
         put(d / "notes.tmp-ABCDEF", "not ours");
         put(d / "save.ini.tmp-long-name", "not ours");
     },
     false, 0,
     [](const fs::path& d) {
         EXPECT_FALSE(fs::exists(d / "save.ini.tmp-Ab12Cd"));
         EXPECT_FALSE(fs::exists(d / "save.ini.damaged.tmp-XyZ987"));
         EXPECT_FALSE(fs::exists(d / "save.ini.damaged.2.tmp-q1w2e3"));
         EXPECT_TRUE(fs::exists(d / "notes.tmp-ABCDEF"));
         EXPECT_TRUE(fs::exists(d / "save.ini.tmp-long-name"));
     }},
    {"values_not_numbers", [](const fs::path& d) { put(d / "save.ini", "[settings]\nmusic=abc\n[ads]\ntotal=1e400\n"); },
     true, 1,
     [](const fs::path& d) {
         // abc is no number and 1e400 overflows a double, so the original bytes are copied aside
         // before the first store replaces total.
         EXPECT_EQ(bytes_of(d / "save.ini.damaged"), "[settings]\nmusic=abc\n[ads]\ntotal=1e400\n");
         EXPECT_NE(bytes_of(d / "save.ini").find("music=abc\n"), std::string::npos) << "a value not written stays";
     }},
    {"a_second_damaged_file",
     [](const fs::path& d) {
         put(d / "save.ini", "[settings]\nmusic=0\nnot a line\n");
         put(d / "save.ini.damaged", "first\n");
         put(d / "save.ini.damaged.1", "older\n");
     },
     false, 1,
     [](const fs::path& d) {
         // Every older copy moves up by one number, so the name without a number holds the newest
         // damage.
         EXPECT_EQ(bytes_of(d / "save.ini.damaged"), "[settings]\nmusic=0\nnot a line\n");
         EXPECT_EQ(bytes_of(d / "save.ini.damaged.1"), "first\n");
         EXPECT_EQ(bytes_of(d / "save.ini.damaged.2"), "older\n");
     }},
    {"damaged_copies_up_to_the_cap",
     [](const fs::path& d) {
         put(d / "save.ini", "bad\n");
         put(d / "save.ini.damaged", "g0");
         for (int g = 1; g < rt::kDamagedGenerations; ++g)
             put(d / ("save.ini.damaged." + std::to_string(g)), "g" + std::to_string(g));
     },
     true, 1,
     [](const fs::path& d) {
         // With five generations g0 moves to .1 and g3 to .4, while g4, the oldest, is dropped. A
         // sixth file must not appear.
         EXPECT_EQ(bytes_of(d / "save.ini.damaged"), "bad\n");
         for (int g = 1; g < rt::kDamagedGenerations; ++g)
             EXPECT_EQ(bytes_of(d / ("save.ini.damaged." + std::to_string(g))), "g" + std::to_string(g - 1));
         EXPECT_FALSE(fs::exists(d / ("save.ini.damaged." + std::to_string(rt::kDamagedGenerations))));
     }},
    {"a_byte_order_mark", [](const fs::path& d) { put(d / "save.ini", "\xEF\xBB\xBF[settings]\nmusic=0\n"); },
     false, 0, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "save.ini.damaged")); }},
    {"a_file_just_under_the_read_bound", [](const fs::path& d) { put(d / "save.ini", just_under_the_bound()); },
     false, 1,
     [](const fs::path& d) {
         const std::string stored = bytes_of(d / "save.ini");  // not printed: 2 MiB
         EXPECT_TRUE(stored == just_under_the_bound()) << stored.size() << " bytes stored, a read refuses them";
         // Refusing the store keeps the file within what a read accepts. Had the longer text been
         // written, the next start would have treated the whole save as damaged.
         rt::IniFile ini;
         ini.open_path((d / "save.ini").string());
         EXPECT_EQ(ini.damage(), "");
     },
     false, "", "more than the 2097152 a read takes"},
    {"a_new_file_under_umask_007", [](const fs::path&) { ::umask(007); }, true, 0,
     [](const fs::path& d) { EXPECT_EQ(mode_of(d / "save.ini"), 0660u); }},
    {"a_file_that_keeps_its_mode",
     [](const fs::path& d) {
         put(d / "save.ini", "[settings]\nmusic=0\n");
         // Sets the mode directly, whatever the umask. 0640 differs from the 0644 that a new file
         // gets under the fixture's umask, so a store that forgot the old mode would be noticed.
         fs::permissions(d / "save.ini", fs::perms(0640));
     },
     false, 0, [](const fs::path& d) { EXPECT_EQ(mode_of(d / "save.ini"), 0640u); }},
    {"a_link_into_a_dotfiles_folder",
     [](const fs::path& d) {
         fs::create_directory(d / "dots");
         put(d / "dots" / "save.ini", "[settings]\nmusic=0\n");
         fs::create_symlink("dots/save.ini", d / "save.ini");
     },
     false, 0,
     [](const fs::path& d) {
         // Renaming a temporary onto the link's own path would replace the link with a plain file.
         // The store has to write beside the target and rename there.
         EXPECT_EQ(fs::read_symlink(d / "save.ini"), "dots/save.ini");
         EXPECT_EQ(bytes_of(d / "dots" / "save.ini"), "[settings]\nmusic=0\n[ads]\ntotal=3\n");
         // Both folders are checked, since a leftover could lie beside the link or beside its
         // target.
         no_temporaries_in(d);
         no_temporaries_in(d / "dots");
     }},
    {"a_link_to_a_damaged_file",
     [](const fs::path& d) {
         fs::create_directory(d / "dots");
         put(d / "dots" / "save.ini", "not a line\n");
         fs::create_symlink(d / "dots" / "save.ini", d / "save.ini");
     },
     true, 1,
     [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "save.ini"));
         EXPECT_EQ(bytes_of(d / "dots" / "save.ini.damaged"), "not a line\n");
         // symlink_status does not follow links, so even a dangling link of that name would count
         // as existing. The copy belongs beside the target, not beside the link.
         EXPECT_FALSE(fs::exists(fs::symlink_status(d / "save.ini.damaged")));
     },
     true, "", "dots/save.ini.damaged"},
    {"a_dangling_link",
     [](const fs::path& d) {
         fs::create_directory(d / "dots");
         fs::create_symlink("dots/new.ini", d / "save.ini");
     },
     true, 0,
     [](const fs::path& d) {
         // The missing target counts as a missing save and not as damage: no warning, defaults on
         // reading, and the first store creates the file the link names.
         EXPECT_EQ(fs::read_symlink(d / "save.ini"), "dots/new.ini");
         EXPECT_EQ(bytes_of(d / "dots" / "new.ini"), "[ads]\ntotal=3\n");
     }},
    {"a_save_folder_that_is_a_link_loop", [](const fs::path& d) { fs::create_symlink("loop", d / "loop"); },
     true, 1, [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "loop")); }, false, "loop",
     "cannot be used (Too many levels of symbolic links); the game plays from its defaults and stores nothing"},
    // A warning quotes the folder escaped, so it stays one line.
    {"a_save_folder_whose_name_holds_a_newline",
     [](const fs::path& d) {
         fs::create_directory(d / "two\nlines");
         put(d / "two\nlines" / "save.ini", "not a line\n");
     },
     true, 1, [](const fs::path& d) { EXPECT_EQ(bytes_of(d / "two\nlines" / "save.ini.damaged"), "not a line\n"); },
     false, "two\nlines", "two\\x0alines/save.ini.damaged at the next store"},
    {"a_disk_that_refuses_stores",
     [](const fs::path& d) {
         put(d / "save.ini", "[settings]\nmusic=0\n");
         // Set before the world exists, so all three stores fail. They form one streak, which
         // gives one warning.
         refuse_stores = true;
     },
     false, 1, [](const fs::path& d) { EXPECT_EQ(bytes_of(d / "save.ini"), "[settings]\nmusic=0\n"); }, false},
};

class OddSaveFile : public ::testing::TestWithParam<OddFile> {
protected:
    // Runs after a failed assertion too, so neither the flag nor a umask changed by a row reaches
    // the next test.
    void TearDown() override {
        refuse_stores = false;
        ::umask(umask_);
    }
    FreshDir dir;
    // Sets a known umask before the row's set-up runs and keeps the previous one, so the expected
    // modes do not depend on the shell that started the tests.
    const mode_t umask_ = ::umask(022);
};

TEST_P(OddSaveFile, PlaysWithoutACrashOrAHangAndLosesNothing) {
    const OddFile& row = GetParam();
    const fs::path d = dir.path;
    row.set_up(d);
    ::testing::internal::CaptureStderr();
    double music = 0;
    {
        // The world ends inside the captured part, so a warning given while its writer thread
        // finishes is counted as well.
        rt::World w;
        w.save_folder().set_dir((d / row.save_dir).string());
        refuse_stores_of(w);
        w.save_folder().use_writer_thread();
        for (int use = 1; use <= 3; ++use) {
            {
                game::SaveFile save(w);
                music = save.read("settings", "music", -1);
                // Writes 1, 2 and 3, so each use has a change to store and the file must end with
                // total=3.
                save.write("ads", "total", use);
                EXPECT_EQ(save.read("ads", "total", -1), use) << "a read sees the write before it";
            }
            // Without a flush after each use the writer thread could merge the three changes into
            // one store, and the later uses might never meet the file that the first one left.
            w.save_folder().flush();
        }
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    refuse_stores = false;
    EXPECT_EQ(music == -1, row.defaults) << music;
    EXPECT_EQ(count_of(err, "warning:"), row.warnings) << err;
    // As many newlines as warnings means that each warning is a single line and that nothing else
    // was printed.
    EXPECT_EQ(count_of(err, "\n"), row.warnings) << "nothing but the warnings: " << err;
    EXPECT_NE(err.find(row.says), std::string::npos) << err;
    // Looks for save.ini directly in the row's folder. A row whose save folder lies below it
    // therefore sets stores to false, even the newline row, and relies on its own check.
    if (row.stores) {
        // Follows links, so the linked rows pass. The folder, the fifo and the link to /dev/zero
        // must have been moved aside and replaced by a real file.
        EXPECT_TRUE(fs::is_regular_file(d / "save.ini"));
        rt::IniFile ini;
        ini.open_path((d / "save.ini").string());
        EXPECT_EQ(ini.read_real("ads", "total", -1), 3);
        EXPECT_EQ(ini.read_real("settings", "music", -1), row.defaults ? -1 : 0);
    }
    row.kept(d);
}

INSTANTIATE_TEST_SUITE_P(Rows, OddSaveFile, ::testing::ValuesIn(kOddFiles),
                         [](const ::testing::TestParamInfo<OddFile>& row) { return std::string(row.param.name); });

class SaveStoreTest : public ::testing::Test {
protected:
    void TearDown() override { refuse_stores = false; }
    FreshDir dir;
    fs::path save() const { return dir.path / "save.ini"; }
};

TEST_F(SaveStoreTest, TheFileIsReadOnceAndStoredOnlyWhenItsTextChanges) {
    put(save(), "[ads]\ntotal=7\n");
    rt::World w;
    w.save_folder().set_dir(dir.path.string());
    refuse_stores_of(w);
    for (int frame = 0; frame < 50; ++frame) {
        game::SaveFile s(w);
        // Writes back the 7 it has just read. The text stays the same, so 50 uses cause no store.
        s.write("ads", "total", s.read("ads", "total", 0) + 0);  // a game over with score 0
    }
    auto c = w.save_folder().store().counts();
    EXPECT_EQ(c.reads, 1);
    EXPECT_EQ(c.stores, 0);
    for (int frame = 0; frame < 5; ++frame) {
        game::SaveFile s(w);
        s.write("ads", "total", s.read("ads", "total", 0) + 10);
    }
    c = w.save_folder().store().counts();
    // Still one read after five stores: the store must not take its own writes for a change made
    // by someone else. The total goes from 7 by five times 10 to 57.
    EXPECT_EQ(c.reads, 1);
    EXPECT_EQ(c.stores, 5) << "without the writer thread each changing use stores";
    EXPECT_EQ(bytes_of(save()), "[ads]\ntotal=57\n");
}

TEST_F(SaveStoreTest, TheWriterThreadStoresTheLatestTextAndIsFlushedAtTheEnd) {
    {
        rt::World w;
        w.save_folder().set_dir(dir.path.string());
        refuse_stores_of(w);
        w.save_folder().use_writer_thread();
        for (int frame = 1; frame <= 2000; ++frame) {
            game::SaveFile s(w);
            s.write("ads", "total", s.read("ads", "total", 0) + 5);
            s.write("records", "0", 5);
        }
        // Taken while the world is alive, before the final flush. How many changes share a store
        // depends on timing, so the test sets just an upper bound.
        const auto c = w.save_folder().store().counts();
        EXPECT_LT(c.stores, 2000) << "changes made meanwhile are stored together";
    }  // the world's end stores what is pending
    // 2000 uses of 5 make 10000, so no addition was lost although most of them may never have been
    // on disk by themselves.
    EXPECT_EQ(bytes_of(save()), "[ads]\ntotal=10000\n[records]\n0=5\n");
    for (const auto& e : fs::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "save.ini");
}

TEST_F(SaveStoreTest, AFileChangedBySomeoneElseIsReadAgain) {
    rt::World w;
    w.save_folder().set_dir(dir.path.string());
    refuse_stores_of(w);
    { game::SaveFile s(w); s.write("ads", "total", 1); }
    // The first use has already stored its 1 and left nothing pending, so this text is the newest
    // and must win over the values held in memory.
    put(save(), "[ads]\ntotal=40\n[records]\n3=9\n");
    game::SaveFile s(w);
    EXPECT_EQ(s.read("ads", "total", -1), 40);
    EXPECT_EQ(s.read("records", "3", -1), 9);
}

TEST_F(SaveStoreTest, OneWarningPerStreakOfFailedStores) {
    rt::World w;
    w.save_folder().set_dir(dir.path.string());
    refuse_stores_of(w);
    // Each value differs from the one before, and each SaveFile ends within its loop pass, so
    // every use tries one store of its own.
    auto storing_uses = [&](int from, int n) {
        for (int i = from; i < from + n; ++i) {
            game::SaveFile s(w);
            s.write("ads", "total", i);
        }
    };
    ::testing::internal::CaptureStderr();
    refuse_stores = true;
    storing_uses(1, 20);
    refuse_stores = false;
    // Uses 21 to 23 succeed and end the first streak, which lets the failures of 24 to 43 warn
    // once more. That leaves 23 on disk and 43 pending.
    storing_uses(21, 3);
    refuse_stores = true;
    storing_uses(24, 20);
    refuse_stores = false;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(err, "warning:"), 2) << err;
    EXPECT_EQ(count_of(err, "\n"), 2) << err;
    EXPECT_EQ(bytes_of(save()), "[ads]\ntotal=23\n");
    // Nothing new is written before this flush; the text from the failed stores is still held and
    // is tried again.
    EXPECT_TRUE(w.save_folder().flush());
    EXPECT_EQ(bytes_of(save()), "[ads]\ntotal=43\n") << "what failed is stored by the next flush";
}

TEST_F(SaveStoreTest, AKillAtAnyStepOfKeepingDamagedCopiesLosesNone) {
    // copy(0) is save.ini.damaged and copy(2) is save.ini.damaged.2.
    const auto copy = [&](int g) { return dir.path / ("save.ini.damaged" + (g ? "." + std::to_string(g) : "")); };
    // Five copies kept: the rotation drops the oldest, g4, for the new one.
    for (int killed_at = 0; killed_at <= rt::kDamagedGenerations; ++killed_at) {
        SCOPED_TRACE("killed after step " + std::to_string(killed_at));
        put(save(), "bad\n");
        for (int g = 0; g < rt::kDamagedGenerations; ++g) put(copy(g), "g" + std::to_string(g));
        ::testing::internal::CaptureStderr();
        for (bool killed : {true, false}) {  // the killed game, then the next start
            rt::World w;
            w.save_folder().set_dir(dir.path.string());
            // The counter lives in the lambda and drops on each call. With killed_at 2 the first
            // two calls return false and the third returns true, so two steps are done and the
            // third is not.
            if (killed)  // killed_at steps are taken, the next is not
                w.save_folder().store().set_stop_in_rotation_for_tests(
                    [steps = killed_at]() mutable { return steps-- == 0; });
            { game::SaveFile s(w); s.write("ads", "total", 1); }
            if (!killed) continue;
            // Compares contents regardless of file names, since a stopped rotation may leave a
            // copy under its old or its new number. g4 is not asked for because it is the one
            // being dropped.
            std::set<std::string> left;
            for (int g = 0; g < rt::kDamagedGenerations; ++g) left.insert(bytes_of(copy(g)));
            for (const char* kept : {"g0", "g1", "g2", "g3"}) EXPECT_TRUE(left.count(kept)) << kept;
        }
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bytes_of(copy(0)), "bad\n");
        // Holds for every stopping point, so the second start finishes the interrupted shift and
        // does not move the copies one place too far.
        for (int g = 1; g < rt::kDamagedGenerations; ++g) EXPECT_EQ(bytes_of(copy(g)), "g" + std::to_string(g - 1));
        EXPECT_EQ(bytes_of(save()), "[ads]\ntotal=1\n");
    }
}

TEST_F(SaveStoreTest, ATemporaryThatAStoreStillHoldsIsNotRemoved) {
    // Both names fit the pattern of a store's temporary, with six characters after .tmp-, so the
    // lock is what tells them apart.
    const fs::path live = dir.path / "save.ini.tmp-Live01", stale = dir.path / "save.ini.tmp-Dead01";
    put(live, "[ads]\ntotal=9\n");
    put(stale, "[ads]\ntotal=8\n");
    // A flock belongs to this open of the file, so it also blocks a lock tried through another
    // descriptor in the same process. That lets one test play both games.
    const int fd = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as a store of another running game holds it
    rt::World w;
    w.save_folder().set_dir(dir.path.string());
    { game::SaveFile s(w); s.write("ads", "total", 1); }
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(stale));
    ::close(fd);
}

TEST(LargeSave, HundredThousandKeysReadAndPrintBack) {
    // 100,000 keys in one section: read in one pass (a key is found by hash).
    std::string text = "[settings]\nmusic=0\n[records]\n";
    for (int i = 0; i < 100000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // The text comes to about 1.28 million bytes. The check makes sure that a file of this size
    // would still be read.
    ASSERT_LT(text.size(), rt::kSaveFileLimit);
    rt::IniFile ini;
    ini.parse(text);
    EXPECT_EQ(ini.read_real("records", "k99999", -1), 99999);
    EXPECT_EQ(ini.read_real("settings", "music", -1), 0);
    EXPECT_TRUE(ini.damage().empty());
    // Equality with the input also shows that sections and keys keep their order and that whole
    // numbers print as they were written.
    EXPECT_EQ(ini.to_text(), text);
}

}  // namespace
