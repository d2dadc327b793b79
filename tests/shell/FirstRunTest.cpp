/*
 * Checks the first-run setup: InstallDefaults filling an empty registry store and program folder,
 * leaving existing values and files alone, and adding nothing on a second run. It also checks the
 * byte layout DacFileBytes produces, and that RegisterSliderControl makes the slider component
 * creatable through the registry. Each test works in its own QTemporaryDir, which removes itself
 * when the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "TestSupport.h"
#include "camera/DacTable.h"
#include "registry/RegistryStore.h"
#include "setup/FirstRun.h"
#include "state/Settings.h"

namespace {

// The full key under which the settings are looked up in the store.
const std::string kKey = std::string("HKEY_LOCAL_MACHINE\\") + state::kSettingsKey;

TEST(FirstRun, CreatesEveryValueFoldersAndDataFiles) {
    QTemporaryDir dir;
    registry::RegistryStore store(dir.filePath("r.reg").toStdString());
    const auto report = setup::InstallDefaults(store, dir.path(), dir.filePath("home"));
    ASSERT_TRUE(report.ok()) << report.errors.join("; ").toStdString();
    // An empty store gets 57 values. Every value named in the read order and in the added settings
    // must then be present.
    EXPECT_EQ(report.valuesAdded.size(), 57);
    for (const auto &f : state::SettingsReadOrder())
        EXPECT_TRUE(store.value(kKey, f.name).has_value()) << f.name;
    for (const auto &f : state::AddedSettings())
        EXPECT_TRUE(store.value(kKey, f.name).has_value()) << f.name;
    EXPECT_EQ(store.value(kKey, "ImgTrig")->dword, 0u) << "the image trigger starts off";
    EXPECT_EQ(store.value(kKey, "ImgTrigLevel")->dword, 32u);
    EXPECT_EQ(store.value(kKey, "DFPS")->dword, 500u);
    EXPECT_EQ(store.value(kKey, "CustomLen")->text, "10");
    EXPECT_EQ(store.value(kKey, "CodecName")->text, "Full Frames (Uncompressed)");
    EXPECT_EQ(store.value(kKey, "CodecFCC")->dword, 0x20424944u);  // 'DIB '
    EXPECT_TRUE(QDir(QString::fromStdString(store.value(kKey, "SavePath")->text)).exists());
    EXPECT_TRUE(QDir(QString::fromStdString(store.value(kKey, "dbpath")->text)).exists());
    // Only the sizes of the two DAC files are checked, not their contents.
    EXPECT_EQ(QFile(dir.filePath("DefaultDac1280.bin")).size(), 2808);
    EXPECT_EQ(QFile(dir.filePath("DefaultDac512.bin")).size(), 3928);
    for (const char *f : {"ColTarvo.fmt", "MonTarvo.fmt", "quen512colour.fmt", "quen.fmt"})
        EXPECT_TRUE(QFile::exists(dir.filePath(f))) << f;
    QFile manual(dir.filePath("Tarvo V1 User Manual.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes.
    EXPECT_TRUE(manual.read(5) == "%PDF-");
}

TEST(FirstRun, NeverOverwritesWhatExists) {
    QTemporaryDir dir;
    registry::RegistryStore store(dir.filePath("r.reg").toStdString());
    store.createKey(kKey);
    // DFPS is seeded at 1000 and a DAC file of our own is written, both of which must survive the
    // install.
    store.setValue(kKey, "DFPS", registry::RegValue::fromDword(1000));
    testsupport::writeFile(dir.filePath("DefaultDac1280.bin").toStdString(), "mine");
    const auto report = setup::InstallDefaults(store, dir.path(), dir.filePath("home"));
    ASSERT_TRUE(report.ok());
    // One fewer than on an empty store, because DFPS already exists.
    EXPECT_EQ(report.valuesAdded.size(), 56);
    EXPECT_EQ(store.value(kKey, "DFPS")->dword, 1000u);
    EXPECT_EQ(testsupport::readFile(dir.filePath("DefaultDac1280.bin").toStdString()), "mine");
    // A second run adds nothing.
    EXPECT_TRUE(
        setup::InstallDefaults(store, dir.path(), dir.filePath("home")).valuesAdded.isEmpty());
}

TEST(FirstRun, DacFileLayoutIsLittleEndianWithLengthPrefixedNames) {
    // One entry named Gain with an integer 3 and the values 0.0, 2.5 and 1.25, under a 2.5 full
    // scale.
    const QByteArray bytes = camera::DacFileBytes(2.5, {{"Gain", 3, 0.0, 2.5, 1.25}});
    // An 8-byte full-scale double comes first, then 280 bytes per entry.
    ASSERT_EQ(bytes.size(), 8 + 280);
    double full = 0;
    // memcpy reads the double without relying on the byte array's alignment.
    std::memcpy(&full, bytes.constData(), 8);
    EXPECT_EQ(full, 2.5);
    // Each name is prefixed by its length in one byte, here 4.
    EXPECT_EQ(bytes[8], 4);
    EXPECT_EQ(bytes.mid(9, 4), "Gain");
    // The integer sits at the entry's byte 255, after the name field; 1.25 is read at the entry's
    // byte 272, 16 past 256.
    EXPECT_EQ(bytes[8 + 255], 3);
    double value = 0;
    std::memcpy(&value, bytes.constData() + 8 + 256 + 16, 8);
    EXPECT_EQ(value, 1.25);
}

}  // namespace

#include <cstdlib>

#include "CadraInterfaces.h"
#include "registry/ComponentHost.h"

namespace {

TEST(FirstRun, RegistersTheSliderControlSoAHostCanCreateIt) {
    QTemporaryDir dir;
    const QByteArray registry = dir.filePath("r.reg").toLocal8Bit();
    ::setenv("TARVO_REGISTRY", registry.constData(), 1);
    QString why;
    // A library that does not exist must fail, and the reason must name its path.
    EXPECT_FALSE(setup::RegisterSliderControl(dir.filePath("libmissing.so"), &why));
    EXPECT_TRUE(why.contains("libmissing.so")) << why.toStdString();
    ASSERT_TRUE(setup::RegisterSliderControl(CADRA_LIBRARY, &why)) << why.toStdString();
    void *object = nullptr;
    std::string error;
    // Creates the component by class and interface id through the registration just made.
    ASSERT_EQ(registry::CreateComponentInstance(cadra::CLSID_CadraCtrl, cadra::DIID__DCadra,
                                                &object, &error),
              cadra::S_OK)
        << error;
    auto *slider = static_cast<cadra::_DCadra *>(object);
    // The created object must work: a frame range from -10 gives -10 as the first frame.
    slider->SetFrameRange(-10, 20);
    EXPECT_EQ(slider->GetBegFrame(), -10);
    slider->Release();
    ::unsetenv("TARVO_REGISTRY");
}

}  // namespace
