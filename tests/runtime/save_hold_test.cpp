// Held stores: while a save folder's stores are held (the binary, until its
// assets have decoded), changes are read back but nothing reaches the disk,
// with or without the writer thread; released, what is pending is stored;
// never released, it is dropped.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/ini.h"
#include "runtime/save_store.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One use of the file that writes a value, as the game's save access does.
void write(rt::SaveFolder& folder, double value) {
    rt::SaveStore& store = folder.store();
    rt::SaveStore::Doc* doc = store.use("save.ini");
    store.write(doc, "settings", "volume", value);
    store.done(doc);
}

double read(rt::SaveFolder& folder) {
    rt::SaveStore& store = folder.store();
    rt::SaveStore::Doc* doc = store.use("save.ini");
    const double value = store.read(doc, "settings", "volume", -1);
    store.done(doc);
    return value;
}

class SaveHold : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder.set_dir(dir.path());
        if (GetParam()) folder.use_writer_thread();
        folder.hold_stores();
    }
    rt_test::TempDir dir;
    rt::SaveFolder folder;
};

TEST_P(SaveHold, StoresNothingUntilReleased) {
    write(folder, 3);
    EXPECT_EQ(read(folder), 3);
    EXPECT_TRUE(folder.flush());
    EXPECT_FALSE(fs::exists(dir.file("save.ini")));

    folder.release_stores();
    EXPECT_TRUE(folder.flush());
    rt::IniFile on_disk;
    on_disk.open_path(dir.file("save.ini"));
    EXPECT_EQ(on_disk.read_real("settings", "volume", -1), 3);
}

TEST_P(SaveHold, DropsWhatIsPendingWhenNeverReleased) {
    write(folder, 4);
    folder = rt::SaveFolder();  // the last copy: its store ends
    EXPECT_FALSE(fs::exists(dir.file("save.ini")));
}

TEST_P(SaveHold, GoesOnInANewFolder) {
    rt_test::TempDir other;
    folder.set_dir(other.path());
    write(folder, 5);
    EXPECT_TRUE(folder.flush());
    EXPECT_FALSE(fs::exists(other.file("save.ini")));
    folder.release_stores();
    EXPECT_TRUE(folder.flush());
    EXPECT_TRUE(fs::exists(other.file("save.ini")));
}

INSTANTIATE_TEST_SUITE_P(WriterThread, SaveHold, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                             return param_info.param ? std::string("Threaded") : std::string("AtTheEndOfEachUse");
                         });

}  // namespace
