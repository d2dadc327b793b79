// Opening and closing the shared library: board selection by the driver
// options, format files, and configurations that cannot be read.
#include <gtest/gtest.h>

#include <fstream>

#include "LumopciSupport.h"

namespace {

using lumotest::ConfigFile;
using lumotest::ScratchDir;

// The rows show that a -DM selection fails when it names more boards than are present (15 with one
// board, 7 with two) and opens when it fits (3 with two, 15 with four). With board 1 absent, -DM 1
// fails while no options open, and -IM 0 fails.
TEST(OpenClose, DriverOptionsSelectBoards) {
    const struct {
        const char *config;
        const char *options;
        bool opens;
    } cases[] = {
        {nullptr, " -IM 4096  -DM 15", false},
        {nullptr, " -IM 4096  -DM 1", true},
        {nullptr, "", true},
        {"[global]\nboards=2\n", " -IM 4096  -DM 7", false},
        {"[global]\nboards=2\n", " -IM 4096  -DM 3", true},
        {"[global]\nboards=4\n", " -IM 4096 -DM 15", true},
        {"[global]\nboards=0\n", "", false},
        {"[board1]\npresent=0\n[board2]\npresent=1\n", " -IM 4096 -DM 1", false},
        {"[board1]\npresent=0\n[board2]\npresent=1\n", "", true},
        {nullptr, " -IM 0 -DM 1", false},
    };
    for (const auto &c : cases) {
        // cfg is rebuilt in every pass, and destroying the old one unsets $LUMOPCI_CONFIG, so a
        // row without a configuration runs on the defaults.
        std::unique_ptr<ConfigFile> cfg;
        if (c.config)
            cfg = std::make_unique<ConfigFile>(c.config);
        const int r = pxd_PIXCIopen(c.options, "", "");
        EXPECT_EQ(r == 0, c.opens)
            << (c.config ? c.config : "default") << " / '" << c.options << "' gave " << r;
        // The close returns 0 even after an open that failed.
        EXPECT_EQ(pxd_PIXCIclose(), 0);
    }
}

TEST(OpenClose, FormatFileMustExist) {
    ScratchDir dir;
    const std::string fmt = dir.file("ColTarvo.fmt");
    // The format file does not exist yet; after this an empty file is enough for the open to
    // succeed.
    EXPECT_EQ(pxd_PIXCIopen("", "", fmt.c_str()), PXERNOFILE);
    std::ofstream(fmt) << "";
    EXPECT_EQ(pxd_PIXCIopen("", "", fmt.c_str()), 0);
    // A second open while the library is open is refused with PXERROR and does not close it.
    EXPECT_EQ(pxd_PIXCIopen("", "", fmt.c_str()), PXERROR) << "already open";
    EXPECT_EQ(pxd_PIXCIclose(), 0);
}

TEST(OpenClose, ClosedLibraryRefusesCallsAndClosesAgain) {
    // Closing a library that is already closed still returns 0, and calls made after it get
    // PXERNOTOPEN.
    EXPECT_EQ(pxd_PIXCIclose(), 0);
    EXPECT_EQ(pxd_imageZdim(), PXERNOTOPEN);
    EXPECT_EQ(pxd_goSnap(1, 1), PXERNOTOPEN);
    char c = 0;
    EXPECT_EQ(pxd_serialRead(1, 0, &c, 1), PXERNOTOPEN);
}

TEST(OpenClose, UnreadableConfigurationFailsWithAClearLine) {
    ConfigFile cfg("[board1]\nmodel=1024\n");
    testing::internal::CaptureStderr();
    EXPECT_NE(pxd_PIXCIopen("", "", ""), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("lumopci: "), std::string::npos);
    EXPECT_NE(err.find("line 2: model must be 1280 or 512"), std::string::npos) << err;
    setenv("LUMOPCI_CONFIG", "/nonexistent/lumopci.ini", 1);
    // The variable is reset by hand here, and the destructor of cfg unsets it at the end.
    EXPECT_NE(pxd_PIXCIopen("", "", ""), 0);
}

TEST(OpenClose, ImpossibleDateFailsTheOpenNamingTheKey) {
    ConfigFile cfg("[global]\nboards=1\n[board1]\ndate=2006-02-31\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(pxd_PIXCIopen("", "", ""), PXERROR);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("lumopci: "), std::string::npos) << err;
    EXPECT_NE(err.find("line 4: date must be"), std::string::npos) << err;
    EXPECT_EQ(pxd_imageZdim(), PXERNOTOPEN);
}

TEST(OpenClose, CapturesNumberAfreshAfterReopening) {
    ASSERT_EQ(pxd_PIXCIopen("", "", ""), 0);
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    ASSERT_EQ(pxd_PIXCIclose(), 0);
    ASSERT_EQ(pxd_PIXCIopen("", "", ""), 0);
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    // Without a memory file the numbering starts again after a reopen, so the single snap is
    // capture 1 although the first open made two captures; the default frame is 1280 wide.
    EXPECT_EQ(lumotest::stampOf(lumotest::renderBuffer(1, 1, 1280, 1024), 1280), 1u);
    EXPECT_EQ(pxd_PIXCIclose(), 0);
}

}  // namespace
