/*
 * Tests of how a skin data object tells forms about skin changes: which messages each operation
 * broadcasts, what the handlers see of the skin, the order in which forms hear, and what happens
 * when handlers start new changes or free forms. Later tests check that references to removed
 * components are dropped, that reading a form description loads the listed skin once, and that
 * fonts no skin uses are let go. The messages are recorded through the fixture's log, which each
 * test clears before the step it checks.
 */
#include "SkinDataRecorder.h"
#include "SkinFixtures.h"
#include "SkinStreams.h"

#include "platform/base/MemoryStream.h"
#include "platform/gdi/TFontFace.h"
#include "platform/vcl/TComponentReader.h"
#include "platform/vcl/TComponentWriter.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/CompressedStoredSkin.h"
#include "skin/engine/ResourceStrData.h"

#include <functional>
#include <memory>

namespace {

// The object belongs to Owner, so it is freed with that form and the test never frees it itself.
TlxCompressedStoredSkin* Stored(TComponent* Owner, const std::string& Stream) {
    auto* s = new TlxCompressedStoredSkin(Owner);
    TStringStream in(Stream);
    s->LoadFromCompressStream(in);
    return s;
}

// A skin data object on its form with what the operations below need.
struct World {
    // The form that owns every component below. Freeing it frees them all.
    TRecordingForm* Main;
    TlxSkinData* SD;
    // Loaded at construction with the skin named "Initial".
    TlxCompressedStoredSkin* Initial;
    TlxCompressedStoredSkin* Other;
    // A stored skin with nothing loaded.
    TlxCompressedStoredSkin* Blank;
    TlxCompressedStoredSkin* Newer;
    // Items L0 and L1, then one empty item at index 2.
    TlxCompressedSkinList* List;
    TlxResourceStrData* Strings;
    TempFolder Folder;
    // SkinIni is a full folder skin named "Folder". NoSkinIni lacks the SKINCONTROLS section. Skn
    // is the "Other" skin saved as a file.
    std::string SkinIni, NoSkinIni, Skn;

    explicit World(TRecordingForm* AMain) : Main(AMain) {
        SD = new TlxSkinData(Main);
        Initial = Stored(Main, NamedSkinStream("Initial"));
        Other = Stored(Main, NamedSkinStream("Other"));
        Blank = new TlxCompressedStoredSkin(Main);
        // A skin image of version 4 inside a sound compressed stream.
        Newer = Stored(Main, Head(3, Deflate(Int(4) + GoodImage().substr(4))));
        List = new TlxCompressedSkinList(Main);
        for (const char* name : {"L0", "L1"}) {
            TStringStream in(NamedSkinStream(name));
            List->Skins()->Add()->Skin()->LoadFromCompressStream(in);
        }
        // The item is added with nothing loaded, to test selecting an empty item.
        List->Skins()->Add(); // an empty item
        Strings = new TlxResourceStrData(Main);
        SkinIni = Folder.File("skin.ini");
        WriteTextFile(SkinIni, SkinText("[VERSION]\r\nskinname=Folder\r\n"));
        NoSkinIni = Folder.File("noskin.ini");
        WriteTextFile(NoSkinIni, "[VERSION]\r\nskinname=x\r\n[PICTURES]\r\nactivepicturescount=0\r\n"
                                 "[FORMINFO]\r\nborderwidth=0\r\n[SKINOBJECTS]\r\ncount=0\r\n");
        Skn = Folder.File("other.skn");
        // The file is written from Other, so loading it must give the name "Other".
        Other->SaveToCompressFile(Skn);
    }
};

} // namespace

// Each row starts from a fresh World, performs one operation, and compares the broadcast messages
// and the resulting skin. For example, a failed load such as a missing .skn sends nothing and
// keeps "Initial", while a newer image version sends all three messages and leaves the skin empty.
TEST_F(TlxSkinDataForms, WhichMessagesEachOperationSends) {
    const std::string BCA = "before, change, after";
    struct Row {
        const char* What;
        bool StartLoaded;
        std::function<void(World&)> Prepare;
        std::function<void(World&)> Act;
        std::string Messages;
        // The skin afterwards: "" empty, else its name.
        std::string After;
    };
    // A no-op Prepare for rows that need nothing set up.
    const auto none = [](World&) {};
    const auto withList = [](World& w) { w.SD->SetSkinList(w.List); };
    const Row rows[] = {
        {"LoadFromFile of a skin folder", true, none, [](World& w) { w.SD->LoadFromFile(w.SkinIni); }, BCA,
         "Folder"},
        {"LoadFromFile lacking SKINCONTROLS", true, none, [](World& w) { w.SD->LoadFromFile(w.NoSkinIni); },
         "", "Initial"},
        {"LoadCompressedStoredSkin", true, none, [](World& w) { w.SD->LoadCompressedStoredSkin(w.Other); },
         BCA, "Other"},
        {"LoadCompressedStoredSkin of an empty stored skin", true, none,
         [](World& w) { w.SD->LoadCompressedStoredSkin(w.Blank); }, "", "Initial"},
        {"LoadCompressedStoredSkin of a newer image version", true, none,
         [](World& w) { w.SD->LoadCompressedStoredSkin(w.Newer); }, BCA, ""},
        {"LoadFromCompressedFile", true, none, [](World& w) { w.SD->LoadFromCompressedFile(w.Skn); }, BCA,
         "Other"},
        {"LoadFromCompressedFile of a missing file", true, none,
         [](World& w) { w.SD->LoadFromCompressedFile(w.Folder.File("missing.skn")); }, "", "Initial"},
        {"CompressedStoredSkin", true, none, [](World& w) { w.SD->SetCompressedStoredSkin(w.Other); }, BCA,
         "Other"},
        {"ClearSkin on an empty skin", false, none, [](World& w) { w.SD->ClearSkin(); }, BCA, ""},
        {"ClearSkin on a loaded skin", true, none, [](World& w) { w.SD->ClearSkin(); }, BCA, ""},
        {"SkinIndex unchanged", false, withList, [](World& w) { w.SD->SetSkinIndex(0); }, "", "L0"},
        {"SkinIndex -1", false, withList, [](World& w) { w.SD->SetSkinIndex(-1); }, "", "L0"},
        {"SkinIndex equal to the count", false, withList, [](World& w) { w.SD->SetSkinIndex(3); }, "", "L0"},
        {"SkinIndex of an empty item", false, withList, [](World& w) { w.SD->SetSkinIndex(2); }, "", "L0"},
        {"SkinIndex of another item", false, withList, [](World& w) { w.SD->SetSkinIndex(1); }, BCA, "L1"},
        {"SkinIndex without a list", true, none, [](World& w) { w.SD->SetSkinIndex(1); }, "", "Initial"},
        {"SkinList with a valid index", true, none, [](World& w) { w.SD->SetSkinList(w.List); }, BCA, "L0"},
        {"SkinList with an index out of range", true, [](World& w) { w.SD->SetSkinIndex(7); },
         [](World& w) { w.SD->SetSkinList(w.List); }, "", "Initial"},
        {"ResourceStrData", true, none, [](World& w) { w.SD->SetResourceStrData(w.Strings); }, "resstr",
         "Initial"},
        {"ResourceStrData nil", true, none, [](World& w) { w.SD->SetResourceStrData(nullptr); }, "resstr",
         "Initial"},
        {"SkinnableForm changed", true, none, [](World& w) { w.SD->SetSkinnableForm(false); }, "skinnable",
         "Initial"},
        {"SkinnableForm unchanged", true, none, [](World& w) { w.SD->SetSkinnableForm(true); }, "",
         "Initial"},
        {"ShowLayeredBorders changed", true, none, [](World& w) { w.SD->SetShowLayeredBorders(false); },
         "layered", "Initial"},
        {"ShowLayeredBorders unchanged", true, none, [](World& w) { w.SD->SetShowLayeredBorders(true); }, "",
         "Initial"},
        {"the plain switches", true, none,
         [](World& w) {
             w.SD->SetAnimationForAllWindows(true);
             w.SD->SetEnableSkinEffects(false);
             w.SD->SetShowButtonGlowFrames(false);
             w.SD->SetShowCaptionButtonGlowFrames(false);
         },
         "", "Initial"},
    };
    // World is rebuilt for each row, so no state leaks from one row to the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        World w(MakeForm("Main"));
        if (row.StartLoaded) {
            // Rows that start loaded begin with the skin named "Initial".
            ASSERT_TRUE(w.SD->LoadCompressedStoredSkin(w.Initial));
        }
        row.Prepare(w);
        // The log is cleared after Prepare, so only the messages of Act are compared.
        SkinMessageLog().clear();
        row.Act(w);
        EXPECT_EQ(LoggedMessages(), row.Messages);
        // Every logged message carries the same LParam, whichever operation sent it.
        for (const TSkinMessageRecord& r : SkinMessageLog())
            EXPECT_EQ(r.LParam, 1000);
        if (row.After.empty()) {
            EXPECT_TRUE(w.SD->Empty);
            // An empty skin has no control descriptions, so any name gives -1.
            EXPECT_EQ(w.SD->GetControlIndex("BTN"), -1);
        } else {
            EXPECT_FALSE(w.SD->Empty);
            EXPECT_EQ(w.SD->SkinName, row.After);
        }
        // After each operation, the change is no longer flagged as in progress.
        EXPECT_FALSE(w.SD->ChangeSkinDataProcess);
        // Freeing Main frees the skin data object and every stored skin with it.
        w.Main->Free();
    }
}

// A list item that cannot be loaded, because it is empty or corrupt, leaves both the skin and
// SkinIndex where they were and sets LastErrMsg. A newer image version is accepted but empties the
// skin, so SkinIndex moves to it.
TEST_F(TlxSkinDataForms, AListItemThatFailsToLoadKeepsTheSkinAndItsIndex) {
    World w(MakeForm("Main"));
    w.SD->SetSkinList(w.List); // L0, L1, an empty item
    // A corrupt item and a newer one after them.
    TStringStream corrupt(Head(3, "not zlib at all"));
    // The items added here are index 3 (corrupt) and index 4 (newer).
    w.List->Skins()->Add()->Skin()->LoadFromCompressStream(corrupt);
    TStringStream newer(Head(3, Deflate(Int(4) + GoodImage().substr(4))));
    w.List->Skins()->Add()->Skin()->LoadFromCompressStream(newer);
    ASSERT_EQ(w.SD->SkinName, "L0");

    w.SD->SetSkinIndex(1);
    struct {
        int index;
        int keptIndex;
        const char* skin; // "" for no skin
    } steps[] = {
        {2, 1, "L1"},             // empty
        {3, 1, "L1"},             // corrupt
        {0, 0, "L0"}, {4, 4, ""}, // a newer skin empties the skin: the index follows it
        {1, 1, "L1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.index);
        w.SD->SetSkinIndex(s.index);
        // Trace: from index 1, asking for 3 fails on the corrupt stream, so SkinIndex stays 1 and
        // L1 remains.
        EXPECT_EQ(w.SD->SkinIndex(), s.keptIndex);
        EXPECT_EQ(w.SD->Empty, *s.skin == '\0');
        if (*s.skin) {
            EXPECT_EQ(w.SD->SkinName, s.skin);
        }
        // LastErrMsg is checked only when the index was refused.
        if (s.keptIndex != s.index) {
            EXPECT_NE(w.SD->LastErrMsg(), "");
        }
    }
    w.Main->Free();
}

// Each record shows the skin data's state at the moment a form handled the message: Empty, the
// ChangeSkinDataProcess flag, the skin name and the index of "BTN". The cases run in turn on one
// World, so ClearSkin starts from "Other" and the third case starts empty.
TEST_F(TlxSkinDataForms, WhatTheHandlersSee) {
    World w(MakeForm("Main"));
    ASSERT_TRUE(w.SD->LoadCompressedStoredSkin(w.Initial));
    // Each call formats and then clears the log, so the next case starts with no records.
    const auto seen = [] {
        std::string out;
        for (const TSkinMessageRecord& r : SkinMessageLog())
            out += SkinMessageName(r.Msg) + " empty=" + std::to_string(r.Empty) +
                   " process=" + std::to_string(r.Process) + " " + r.SkinName +
                   " btn=" + std::to_string(r.ButtonIndex) + "\n";
        SkinMessageLog().clear();
        return out;
    };
    struct {
        const char* What;
        std::function<void()> Act;
        const char* Seen;
    } cases[] = {
        // The old skin is still whole at "before"; the new one at "change".
        {"a load", [&] { w.SD->LoadCompressedStoredSkin(w.Other); },
         "before empty=1 process=1 Initial btn=0\n"
         "change empty=0 process=1 Other btn=0\n"
         "after empty=0 process=0 Other btn=0\n"},
        // Clearing announces while the old descriptions still exist;
        // ChangeSkinDataProcess is not used by a clear.
        {"ClearSkin", [&] { w.SD->ClearSkin(); },
         "before empty=1 process=0 Other btn=0\n"
         "change empty=1 process=0 Other btn=-1\n"
         "after empty=1 process=0 Other btn=-1\n"},
        {"a newer image version",
         [&] {
             // This reload first gives a skin to replace, and the log is cleared again here. That
             // leaves only the newer load's messages.
             w.SD->LoadCompressedStoredSkin(w.Initial);
             SkinMessageLog().clear();
             w.SD->LoadCompressedStoredSkin(w.Newer);
         },
         "before empty=1 process=1 Initial btn=0\n"
         "change empty=1 process=1 Initial btn=-1\n"
         "after empty=1 process=0 Initial btn=-1\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.What);
        SkinMessageLog().clear();
        c.Act();
        EXPECT_EQ(seen(), c.Seen);
    }
}

// The order of broadcast depends on ShowLayeredBorders and on whether the skin in place has a
// layer picture. The layer window itself never appears in the log.
TEST_F(TlxSkinDataForms, TheOrderInWhichFormsHearOfAChange) {
    // Screen order: A, Owner, a layer window, C.
    MakeForm("A");
    TRecordingForm* owner = MakeForm("Owner");
    MakeForm<TlxFormLayerWindow>("Layer");
    MakeForm("C");
    // The skin data belongs to Owner. Owner goes first only when layered borders are off.
    auto* sd = new TlxSkinData(owner);
    TlxCompressedStoredSkin* plain = Stored(owner, NamedSkinStream("Plain"));
    TlxCompressedStoredSkin* layered = Stored(owner, NamedSkinStream("Layered", 0));
    TlxCompressedStoredSkin* layered2 = Stored(owner, NamedSkinStream("Layered2", 0));

    struct {
        const char* What;
        bool ShowLayeredBorders;
        TlxCompressedStoredSkin* From;
        TlxCompressedStoredSkin* To;
        const char* Order;
    } cases[] = {
        {"layered borders off: the owner first", false, layered, layered2,
         "Owner before, A before, C before, Owner change, A change, C change, Owner after, A after, C after"},
        {"layered borders on, no layer picture: screen order", true, plain, plain,
         "A before, Owner before, C before, A change, Owner change, C change, A after, Owner after, C after"},
        {"layered borders on with a layer picture: reversed", true, layered, layered2,
         "C before, Owner before, A before, C change, Owner change, A change, C after, Owner after, A after"},
        // Each message is ordered by the skin in place when it is sent.
        {"from a layered skin to a plain one", true, layered, plain,
         "C before, Owner before, A before, A change, Owner change, C change, A after, Owner after, C after"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The log is cleared only after From is loaded, so the switch and the first load's
        // messages do not count.
        sd->SetShowLayeredBorders(c.ShowLayeredBorders);
        ASSERT_TRUE(sd->LoadCompressedStoredSkin(c.From));
        SkinMessageLog().clear();
        ASSERT_TRUE(sd->LoadCompressedStoredSkin(c.To));
        EXPECT_EQ(LoggedMessages(true), c.Order);
    }
}

// A change started inside a handler is queued: it returns at once and runs after the current round
// of messages is over.
TEST_F(TlxSkinDataForms, AChangeStartedInsideAHandlerRunsAfterTheCurrentOne) {
    TRecordingForm* a = MakeForm("A");
    TRecordingForm* b = MakeForm("B");
    auto* sd = new TlxSkinData(a);
    TlxCompressedStoredSkin* first = Stored(a, NamedSkinStream("First"));
    TlxCompressedStoredSkin* second = Stored(a, NamedSkinStream("Second"));
    std::vector<std::string> namesAtAfter;
    bool started = false, nestedResult = false;
    a->OnSkinMessage = [&](TRecordingForm*, uint32_t msg) {
        if (msg == WM_AFTERCHANGESKINDATA && !started) {
            started = true;
            // The nested load runs while the first load's "after" is still being delivered.
            nestedResult = sd->LoadCompressedStoredSkin(second);
        }
    };
    b->OnSkinMessage = [&](TRecordingForm*, uint32_t msg) {
        if (msg == WM_AFTERCHANGESKINDATA) namesAtAfter.push_back(sd->SkinName);
    };
    ASSERT_TRUE(sd->LoadCompressedStoredSkin(first));
    // The nested call reports success before its own messages have been sent.
    EXPECT_TRUE(nestedResult) << "a sound skin is accepted and applied later";
    EXPECT_EQ(LoggedMessages(true), "A before, B before, A change, B change, A after, B after, "
                                    "A before, B before, A change, B change, A after, B after");
    // At each "after", B sees the skin of its own round, first "First" and then "Second".
    EXPECT_EQ(namesAtAfter, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(sd->SkinName, "Second");

    // A clear from a "change" handler, and a switch, wait their turn too.
    SkinMessageLog().clear();
    started = false;
    a->OnSkinMessage = [&](TRecordingForm*, uint32_t msg) {
        if (msg == WM_CHANGESKINDATA && !started) {
            started = true;
            // Both requests are queued from the "change" handler. They run in order after the
            // load's round: the clear's full round, then the skinnable message to each form.
            sd->ClearSkin();
            sd->SetSkinnableForm(false);
        }
    };
    b->OnSkinMessage = nullptr;
    ASSERT_TRUE(sd->LoadCompressedStoredSkin(first));
    EXPECT_EQ(LoggedMessages(true), "A before, B before, A change, B change, A after, B after, "
                                    "A before, B before, A change, B change, A after, B after, "
                                    "A skinnable, B skinnable");
    EXPECT_TRUE(sd->Empty);
}

// A form freed during a broadcast gets no further messages from it. Trace: A frees C at "before",
// so C hears nothing. B frees itself at "change", so it misses "after".
TEST_F(TlxSkinDataForms, FormsFreedDuringABroadcastAreSkipped) {
    TRecordingForm* a = MakeForm("A");
    TRecordingForm* b = MakeForm("B");
    TRecordingForm* c = MakeForm("C");
    TRecordingForm* d = MakeForm("D");
    TlxCompressedStoredSkin* skin = Stored(Forms->Items[0], NamedSkinStream("S"));
    auto* sd = new TlxSkinData(a);
    // A frees C; B frees itself from its own handler.
    a->OnSkinMessage = [&](TRecordingForm*, uint32_t msg) {
        if (msg == WM_BEFORECHANGESKINDATA) c->Free();
    };
    b->OnSkinMessage = [&](TRecordingForm* self, uint32_t msg) {
        if (msg == WM_CHANGESKINDATA) self->Free();
    };
    ASSERT_TRUE(sd->LoadCompressedStoredSkin(skin));
    EXPECT_EQ(LoggedMessages(true),
              "A before, B before, D before, A change, B change, D change, A after, D after");

    // The owner of the skin data object goes in a handler: the change still
    // completes, then the object goes with its owner.
    SkinMessageLog().clear();
    // The next skin belongs to D, so it outlives A when A is freed.
    TlxCompressedStoredSkin* again = Stored(d, NamedSkinStream("T"));
    a->OnSkinMessage = nullptr;
    d->OnSkinMessage = [&](TRecordingForm*, uint32_t msg) {
        if (msg == WM_BEFORECHANGESKINDATA) a->Free();
    };
    ASSERT_TRUE(sd->LoadCompressedStoredSkin(again));
    // A hears "before" before D frees it. The change then completes for D alone.
    EXPECT_EQ(LoggedMessages(true), "A before, D before, D change, D after");
    // Freeing A also freed the skin data object it owned, so only D remains.
    EXPECT_EQ(Forms->Items.size(), 1u);
}

// The skin data object drops its references to a stored skin, a string table and a list that
// another form owns when they are freed, one by one or with their owner.
TEST_F(TlxSkinDataForms, ReferencesAreClearedWhenTheirComponentsGo) {
    TRecordingForm* mine = MakeForm("Mine");
    TRecordingForm* theirs = MakeForm("Theirs");
    auto* sd = new TlxSkinData(mine);
    // Owned by another form: only the removal notice can tell.
    auto* stored = Stored(theirs, NamedSkinStream("S"));
    auto* strings = new TlxResourceStrData(theirs);
    auto* list = new TlxCompressedSkinList(theirs);
    sd->SetCompressedStoredSkin(stored);
    sd->SetResourceStrData(strings);
    sd->SetSkinList(list);
    // These belong to theirs rather than to mine, so only a removal notice can clear the
    // references.
    stored->Free();
    strings->Free();
    list->Free();
    EXPECT_EQ(sd->CompressedStoredSkin(), nullptr);
    EXPECT_EQ(sd->ResourceStrData(), nullptr);
    EXPECT_EQ(sd->SkinList(), nullptr);

    sd->SetCompressedStoredSkin(Stored(theirs, NamedSkinStream("S")));
    sd->SetResourceStrData(new TlxResourceStrData(theirs));
    sd->SetSkinList(new TlxCompressedSkinList(theirs));
    // Freeing the owning form clears all three references at once.
    theirs->Free();
    EXPECT_EQ(sd->CompressedStoredSkin(), nullptr);
    EXPECT_EQ(sd->ResourceStrData(), nullptr);
    EXPECT_EQ(sd->SkinList(), nullptr);
    EXPECT_EQ(sd->SkinName, "S") << "the loaded skin stays";
}

// A written form description keeps SkinIndex and the list. Reading it back loads the listed skin
// once, after reading is over, not while csLoading is set.
TEST_F(TlxSkinDataForms, AFormDescriptionLoadsTheListedSkinOnceAfterReading) {
    TRecordingForm* source = MakeForm("Main");
    auto* list = new TlxCompressedSkinList(source);
    list->SetName("Skins");
    for (const char* name : {"L0", "L1", "L2"}) {
        TStringStream in(NamedSkinStream(name));
        list->Skins()->Add()->Skin()->LoadFromCompressStream(in);
    }
    auto* sd = new TlxSkinData(source);
    sd->SetName("SkinData");
    sd->SetSkinList(list);
    sd->SetSkinIndex(1);
    // Writing the form gives text that the reader below turns back into components.
    const std::string text = TComponentWriter::WriteText(source);
    ASSERT_NE(text.find("SkinIndex = 1"), std::string::npos);
    ASSERT_NE(text.find("SkinnableForm = True"), std::string::npos) << "written also at its initial value";
    // The source form is freed before reading, so the read form's components are all new ones.
    source->Free();

    SkinMessageLog().clear();
    TRecordingForm* read = MakeForm("");
    bool loadingAtBefore = true;
    read->OnSkinMessage = [&](TRecordingForm*, uint32_t msg) {
        if (msg == WM_BEFORECHANGESKINDATA)
            loadingAtBefore = read->FindComponent("SkinData")->ComponentState().Contains(csLoading);
    };
    // Reading into this form recreates both the list and the skin data object.
    TComponentReader::ReadText(read, text);
    auto* readData = dynamic_cast<TlxSkinData*>(read->FindComponent("SkinData"));
    ASSERT_TRUE(readData);
    EXPECT_EQ(LoggedMessages(), "before, change, after");
    // The flag being false shows the load waited until loading had ended.
    EXPECT_FALSE(loadingAtBefore);
    EXPECT_EQ(readData->SkinName, "L1");
    EXPECT_EQ(readData->SkinIndex(), 1);

    // The list first and the index after, as a reader may set them: still
    // one load, once reading is over.
    SkinMessageLog().clear();
    auto* late = new TlxSkinData(read);
    // BeginLoading holds back the list and index setters, so the order in which they are set does
    // not matter.
    late->BeginLoading();
    late->SetSkinList(readData->SkinList());
    late->SetSkinIndex(2);
    EXPECT_EQ(LoggedMessages(), "");
    late->EndLoading();
    // Loaded performs the one held-back load, here of item 2.
    late->Loaded();
    EXPECT_EQ(LoggedMessages(), "before, change, after");
    EXPECT_EQ(late->SkinName, "L2");
}

// The fonts of a skin no longer shown go with it: the faces no font holds
// after two changes are freed.
TEST_F(TlxSkinDataForms, SkinChangesReleaseTheFacesOfFontsNoLongerUsed) {
    // Switching to L1 and back to L0 must release a face that no font still holds.
    World w(MakeForm("Main"));
    w.SD->SetSkinList(w.List);
    LOGFONT lf;
    lf.lfFaceName = "Arial";
    lf.lfHeight = 37; // a size of no skin's
    // Only a weak reference is kept, so the test itself does not keep the face alive.
    const std::weak_ptr<TFontFace> face = TFontFace::Get(lf);
    w.SD->SetSkinIndex(1);
    w.SD->SetSkinIndex(0);
    EXPECT_TRUE(face.expired());
    w.Main->Free();
}
