// The control object through its interfaces: identity, events to several
// sinks, persistence of version and extent, the modified flag, the dialogs.
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include "WidgetFixture.h"
#include "control/ModuleState.h"

namespace {

using cadratest::Events;

// Every test here runs against the control the fixture puts on screen. The event tests show that
// the fixture's own sink is already advised under cookie, so events fired through ctrl reach sink
// as well.
class CadraControlObject : public cadratest::ControlOnScreen {};

// For IUnknown, QueryInterface must hand back the same pointer as ctrl. Each successful query adds
// a reference, and the Release that follows each success balances it.
TEST_F(CadraControlObject, HandsOutItsInterfacesOnly) {
    void *obj = nullptr;
    EXPECT_EQ(ctrl->QueryInterface(cadra::IID_IUnknown, &obj), cadra::S_OK);
    EXPECT_EQ(obj, static_cast<void *>(ctrl));
    static_cast<cadra::IUnknown *>(obj)->Release();
    // An interface id given as a string is accepted too; the next Release drops the reference that
    // this success took.
    EXPECT_EQ(ctrl->QueryInterface("{8dcae9c4-d2a8-11d1-b90c-006052036c2a}", &obj), cadra::S_OK);
    ctrl->Release();
    // A refused interface returns E_NOINTERFACE and writes nullptr into the output. A null output
    // pointer gives E_POINTER instead.
    EXPECT_EQ(ctrl->QueryInterface(cadra::IID_IClassFactory, &obj), cadra::E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(ctrl->QueryInterface(cadra::IID_IUnknown, nullptr), cadra::E_POINTER);
}

TEST_F(CadraControlObject, EventsReachEverySinkUntilUnadvised) {
    cadratest::SinkRecorder second;
    std::uint32_t secondCookie = 0;
    // The second sink gets its own cookie, different from the fixture's, and only that exact
    // cookie disconnects it.
    ASSERT_EQ(control->Advise(&second, &secondCookie), cadra::S_OK);
    EXPECT_NE(secondCookie, cookie);
    ctrl->SetFrameRange(0, 99);
    // 500 lies past the range 0..99, so both sinks receive the frame clamped to 99, not the value
    // that was asked for.
    ctrl->SetCurrentFrame(500);
    EXPECT_EQ(sink.take(), Events{"ChangeFrame(99)"});
    EXPECT_EQ(second.take(), Events{"ChangeFrame(99)"});
    EXPECT_EQ(control->Unadvise(secondCookie), cadra::S_OK);
    // Unadvising the same cookie a second time gives CONNECT_E_NOCONNECTION. After that only the
    // fixture sink hears the next event.
    EXPECT_EQ(control->Unadvise(secondCookie), cadra::CONNECT_E_NOCONNECTION);
    ctrl->SetCurrentFrame(3);
    EXPECT_EQ(sink.take(), Events{"ChangeFrame(3)"});
    EXPECT_EQ(second.take(), Events{});
}

// A sink that disconnects another one from inside its handler.
class DisconnectingSink : public cadratest::SinkRecorder {
  public:
    // Records the event first, then cuts the victim's connection while the control is still
    // delivering this same event.
    void ChangeFrame(cadra::LONG f) override {
        SinkRecorder::ChangeFrame(f);
        if (control)
            control->Unadvise(victim);
    }
    cadra::ICadraControl *control = nullptr;
    std::uint32_t victim = 0;
};

// The fixture sink is removed so only the two sinks below are connected. The check that second
// hears nothing relies on first being called before it, in the order they were advised.
TEST_F(CadraControlObject, ASinkDisconnectedDuringAnEventIsNotCalled) {
    control->Unadvise(cookie);
    DisconnectingSink first;
    cadratest::SinkRecorder second;
    std::uint32_t c1 = 0, c2 = 0;
    control->Advise(&first, &c1);
    control->Advise(&second, &c2);
    first.control = control;
    first.victim = c2;
    ctrl->SetCurrentFrame(0);
    EXPECT_EQ(first.take(), Events{"ChangeFrame(0)"});
    EXPECT_EQ(second.take(), Events{});
}

TEST_F(CadraControlObject, SetCurrentFrameNotTheMethodFires) {
    ctrl->SetFrameRange(0, 99);
    // SetCurrent, the method, clamps 500 to the range end 99 just as the property does, but fires
    // no event.
    ctrl->SetCurrent(500);
    EXPECT_EQ(sink.take(), Events{});
    EXPECT_EQ(ctrl->GetCurrentFrame(), 99);
    cadra::LONG b = 0, e = 0;
    // A range whose end lies before its begin is corrected by raising the end to the begin, giving
    // 50..50. GetRange also accepts null outputs and still returns kTrue.
    ctrl->SetFrameRange(50, 10);
    EXPECT_EQ(ctrl->GetRange(&b, &e), cadra::kTrue);
    EXPECT_EQ(b, 50);
    EXPECT_EQ(e, 50);
    EXPECT_EQ(ctrl->GetRange(nullptr, nullptr), cadra::kTrue);
}

// Both an extent and a frame rate are set before saving, so the saved image can show which of the
// two it keeps.
TEST_F(CadraControlObject, PersistsVersionAndExtentOnly) {
    control->SetExtent(410, 36);
    ctrl->SetFrameRate(250);
    unsigned char buf[32] = {};
    std::uint32_t size = 0;
    // A 4-byte buffer is too small. Save refuses with E_INVALIDARG but still reports the 12 bytes
    // it needs, so a caller can size the buffer and try again.
    EXPECT_EQ(control->Save(buf, 4, &size, cadra::kFalse), cadra::E_INVALIDARG);
    EXPECT_EQ(size, 12u);
    // Saving with kTrue leaves the control unmodified, although SetFrameRate had just marked it
    // modified.
    ASSERT_EQ(control->Save(buf, sizeof buf, &size, cadra::kTrue), cadra::S_OK);
    const unsigned char expected[12] = {0x00, 0x00, 0x01, 0x00, 0x9A, 0x01,
                                        0x00, 0x00, 0x24, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + 12),
              std::vector<unsigned char>(expected, expected + 12));
    EXPECT_EQ(control->IsDirty(), cadra::S_FALSE);

    // Loading restores the size, not the properties.
    void *obj = nullptr;
    // A fresh control from the class factory loads the image. It takes the 410 by 36 extent, but
    // its frame rate stays 500 rather than the 250 set on the control that was saved.
    cadra::FactoryFor(cadra::CLSID_CadraCtrl)
        ->CreateInstance(nullptr, cadra::IID_ICadraControl, &obj);
    auto *other = static_cast<cadra::ICadraControl *>(obj);
    ASSERT_EQ(other->Load(buf, size), cadra::S_OK);
    cadra::LONG w = 0, h = 0;
    other->GetExtent(&w, &h);
    EXPECT_EQ(w, 410);
    EXPECT_EQ(h, 36);
    other->QueryInterface(cadra::DIID__DCadra, &obj);
    auto *otherSlider = static_cast<cadra::_DCadra *>(obj);
    EXPECT_EQ(otherSlider->GetFrameRate(), 500);
    otherSlider->Release();
    other->Release();
}

TEST_F(CadraControlObject, LoadRefusesForeignOrShortData) {
    const unsigned char wrongVersion[12] = {0x00, 0x00, 0x02, 0x00, 10, 0, 0, 0, 10, 0, 0, 0};
    const unsigned char negative[12] = {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF,
                                        0xFF, 0xFF, 10,   0,    0,    0};
    // The same 12 bytes carrying a different version give E_FAIL. Their first 8 bytes alone give
    // E_INVALIDARG, so the length is checked before the version.
    EXPECT_EQ(control->Load(wrongVersion, 12), cadra::E_FAIL);
    EXPECT_EQ(control->Load(wrongVersion, 8), cadra::E_INVALIDARG);
    // A negative width and a null buffer are refused too. None of these refused loads changes the
    // window from its fixture size.
    EXPECT_EQ(control->Load(negative, 12), cadra::E_INVALIDARG);
    EXPECT_EQ(control->Load(nullptr, 12), cadra::E_POINTER);
    EXPECT_EQ(window->size(), QSize(kWidth, kHeight));
}

// Widths and heights no window can take: data that cannot come from a saved
// control (this width came from fuzzing the loader).
TEST_F(CadraControlObject, RefusesExtentsNoWindowCanTake) {
    const unsigned char tooWide[12] = {0x00, 0x00, 0x01, 0x00, 0x6b, 0xfe,
                                       0x24, 0x27, 0x00, 0x9a, 0x00, 0x00};
    // Loading a width no widget can take is refused with E_INVALIDARG. SetExtent refuses one more
    // than QWIDGETSIZE_MAX in either dimension. Throughout, the window keeps its fixture size.
    EXPECT_EQ(control->Load(tooWide, 12), cadra::E_INVALIDARG);
    EXPECT_EQ(control->SetExtent(QWIDGETSIZE_MAX + 1, 40), cadra::E_INVALIDARG);
    EXPECT_EQ(control->SetExtent(40, QWIDGETSIZE_MAX + 1), cadra::E_INVALIDARG);
    EXPECT_EQ(window->size(), QSize(kWidth, kHeight));

    // The largest window loads, and what is saved then loads back.
    const unsigned char largest[12] = {0x00, 0x00, 0x01, 0x00, 0xff, 0xff,
                                       0xff, 0x00, 0x28, 0x00, 0x00, 0x00};
    // This image sets the width to exactly QWIDGETSIZE_MAX. Saving then gives back the loaded
    // bytes one for one, so load and save agree at the upper bound.
    ASSERT_EQ(control->Load(largest, 12), cadra::S_OK);
    EXPECT_EQ(window->width(), QWIDGETSIZE_MAX);
    unsigned char saved[12] = {};
    std::uint32_t size = 0;
    ASSERT_EQ(control->Save(saved, sizeof saved, &size, cadra::kFalse), cadra::S_OK);
    EXPECT_EQ(std::vector<unsigned char>(saved, saved + 12),
              std::vector<unsigned char>(largest, largest + 12));
}

// One row per property setter: name labels the generated test, and set changes that single
// property through the dispatch interface.
struct SetterCase {
    const char *name;
    void (*set)(cadra::_DCadra *);
};

class CadraModifiedBySetter : public cadratest::ControlOnScreen,
                              public testing::WithParamInterface<SetterCase> {};

TEST_P(CadraModifiedBySetter, MarksTheControlModified) {
    // InitNew starts from an unmodified control, so a modified flag afterwards can only come from
    // the setter under test.
    control->InitNew();
    ASSERT_EQ(control->IsDirty(), cadra::S_FALSE);
    GetParam().set(ctrl);
    EXPECT_EQ(control->IsDirty(), cadra::S_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CadraModifiedBySetter,
    testing::Values(
        SetterCase{"CurrentFrame", [](cadra::_DCadra *c) { c->SetCurrentFrame(1); }},
        SetterCase{"BegFrame", [](cadra::_DCadra *c) { c->SetBegFrame(-5); }},
        SetterCase{"EndFrame", [](cadra::_DCadra *c) { c->SetEndFrame(5); }},
        SetterCase{"SubBegFrame", [](cadra::_DCadra *c) { c->SetSubBegFrame(0); }},
        SetterCase{"SubEndFrame", [](cadra::_DCadra *c) { c->SetSubEndFrame(0); }},
        SetterCase{"SliderEnable", [](cadra::_DCadra *c) { c->SetSliderEnable(1); }},
        SetterCase{"PageSize", [](cadra::_DCadra *c) { c->SetPageSize(3); }},
        SetterCase{"SamplingTime", [](cadra::_DCadra *c) { c->SetSamplingTime(-1); }},
        SetterCase{"LBtnUpInterval", [](cadra::_DCadra *c) { c->SetLBtnUpInterval(1); }},
        SetterCase{"ThumbVisibleChanged", [](cadra::_DCadra *c) { c->SetThumbVisible(0); }},
        SetterCase{"FrameRate", [](cadra::_DCadra *c) { c->SetFrameRate(1); }},
        SetterCase{"DisplayType", [](cadra::_DCadra *c) { c->SetDisplayType(0); }},
        SetterCase{"RangeOffset", [](cadra::_DCadra *c) { c->SetRangeOffset(0); }},
        SetterCase{"FrameType", [](cadra::_DCadra *c) { c->SetFrameType(1); }},
        SetterCase{"ThumToolTip", [](cadra::_DCadra *c) { c->SetThumToolTip(1); }}),
    [](const auto &info) { return std::string(info.param.name); });

// SetThumbVisible(kTrue) repeats the default thumb visibility, and these method-style calls do not
// mark the control modified, so IsDirty stays S_FALSE.
TEST_F(CadraControlObject, MethodsAndAnUnchangedThumbVisibleLeaveItUnmodified) {
    control->InitNew();
    ctrl->SetThumbVisible(cadra::kTrue);
    ctrl->SetFrameRange(0, 10);
    ctrl->SetSubRange(1, 2);
    ctrl->SetTrigger(3);
    ctrl->SetCurrent(4);
    ctrl->SetEventFrameList("1");
    EXPECT_EQ(control->IsDirty(), cadra::S_FALSE);
}

// Closes the modal dialog that is about to open and records what it showed.
struct DialogSnapshot {
    QString title;
    QStringList texts;
    QStringList tabs;
};

TEST_F(CadraControlObject, AboutBoxShowsNameAndVersion) {
    DialogSnapshot snap;
    // AboutBox runs a modal dialog and returns only once it closes, so the inspection is queued on
    // a zero timer. The timer fires inside the dialog's own event loop, reads the title and every
    // label text, then accepts the dialog so AboutBox can return. A failing ASSERT there leaves
    // only the lambda.
    QTimer::singleShot(0, [&snap] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        snap.title = dialog->windowTitle();
        for (auto *label : dialog->findChildren<QLabel *>())
            snap.texts << label->text();
        dialog->accept();
    });
    ctrl->AboutBox();
    EXPECT_EQ(snap.title, "About Cadra Control");
    EXPECT_TRUE(snap.texts.contains("Cadra Control, Version 1.0"));
}

TEST_F(CadraControlObject, PropertiesVerbShowsTheGeneralPage) {
    DialogSnapshot snap;
    // Same scheme for the properties verb: gather the captions of every tab widget in the dialog,
    // then reject it so ShowPropertyPages returns.
    QTimer::singleShot(0, [&snap] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (auto *tabs : dialog->findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                snap.tabs << tabs->tabText(i);
        dialog->reject();
    });
    control->ShowPropertyPages(nullptr);
    EXPECT_EQ(snap.tabs, QStringList{"General"});
}

// The property page comes from its own class factory. Its caption is "General", and the window it
// builds has no child widgets.
TEST(CadraPropertyPageObject, HasTheGeneralCaptionAndAnEmptyPage) {
    void *obj = nullptr;
    ASSERT_EQ(cadra::FactoryFor(cadra::CLSID_CadraPropPage)
                  ->CreateInstance(nullptr, cadra::IID_ICadraPropertyPage, &obj),
              cadra::S_OK);
    auto *page = static_cast<cadra::ICadraPropertyPage *>(obj);
    EXPECT_STREQ(page->Caption(), "General");
    QWidget parent;
    QWidget *w = page->CreatePageWindow(&parent);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->findChildren<QWidget *>().isEmpty());
    page->Release();
}

TEST(CadraClassFactories, RefuseAggregationAndUnknownInterfaces) {
    cadra::IClassFactory *f = cadra::FactoryFor(cadra::CLSID_CadraCtrl);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cadra::FactoryFor("{00000000-0000-0000-0000-000000000000}"), nullptr);
    void *obj = nullptr;
    // The factory itself is passed as the outer object, and a non-null outer is refused with
    // CLASS_E_NOAGGREGATION.
    auto *outer = reinterpret_cast<cadra::IUnknown *>(f);
    EXPECT_EQ(f->CreateInstance(outer, cadra::DIID__DCadra, &obj), cadra::CLASS_E_NOAGGREGATION);
    // Asking the control's factory for the property page interface creates an object, fails the
    // query and must destroy that object again, so the live object count returns to its earlier
    // value.
    const long before = cadra::ModuleState::objects.load();
    EXPECT_EQ(f->CreateInstance(nullptr, cadra::IID_ICadraPropertyPage, &obj),
              cadra::E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
    // The refused object is gone again.
    EXPECT_EQ(cadra::ModuleState::objects.load(), before);
}

// canUnload turns false while a server lock is held or an object is alive, and true again once
// both are released.
TEST(CadraClassFactories, ObjectsAndLocksKeepTheLibraryLoaded) {
    ASSERT_TRUE(cadra::ModuleState::canUnload());
    cadra::IClassFactory *f = cadra::FactoryFor(cadra::CLSID_CadraCtrl);
    f->LockServer(cadra::kTrue);
    EXPECT_FALSE(cadra::ModuleState::canUnload());
    f->LockServer(cadra::kFalse);
    void *obj = nullptr;
    f->CreateInstance(nullptr, cadra::DIID__DCadra, &obj);
    EXPECT_FALSE(cadra::ModuleState::canUnload());
    static_cast<cadra::_DCadra *>(obj)->Release();
    EXPECT_TRUE(cadra::ModuleState::canUnload());
}

// The host widget is destroyed at the end of the inner block and takes the control window with it.
// The control must then go on storing and reporting values without reaching the destroyed window.
TEST(CadraControlWithoutWindow, HostDestroyingTheWindowFirstIsSafe) {
    void *obj = nullptr;
    cadra::FactoryFor(cadra::CLSID_CadraCtrl)
        ->CreateInstance(nullptr, cadra::IID_ICadraControl, &obj);
    auto *control = static_cast<cadra::ICadraControl *>(obj);
    control->QueryInterface(cadra::DIID__DCadra, &obj);
    auto *slider = static_cast<cadra::_DCadra *>(obj);
    {
        QWidget host;
        control->CreateControlWindow(&host);
        slider->SetFrameRange(0, 10);
    }
    // The window went with its host; the control keeps working without it.
    slider->SetFrameRange(0, 20);
    slider->SetCurrentFrame(15);
    EXPECT_EQ(slider->GetCurrentFrame(), 15);
    // Without a window the page size reads 0.
    EXPECT_EQ(slider->GetPageSize(), 0);
    slider->Release();
    control->Release();
}

}  // namespace
