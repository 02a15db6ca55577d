// The firmware lists: the embedded catalogue, the firmware folders and what
// the lists show and preselect for the connected device.
#include "GuiFixture.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwareCatalogue.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TRadioButton.h"
#include "platform/zip/TZipWriter.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>
#include <map>

namespace {

// The number images are matched to the connected device by. Its low byte goes first in the
// identification block, so it is stored as 44 33 22 11.
constexpr quint32 Device = 0x11223344;

// Packs the members in the order given, with one fixed time for all of them so that the clock has
// no part in the archive. A name that ends in a slash, given without bytes, stands for a folder.
QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& Members)
{
    TZipWriter writer;
    for (const auto& [name, bytes] : Members)
        writer.Add(name, bytes, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    return writer.Finish();
}

// A controller image dated the 15th of its month at 12:30:45, so two images made here differ in
// age by Year and Month alone. Year holds two digits: 23 is shown as 2023.
QByteArray Image(quint8 Version, quint8 Configuration, quint8 Year, quint8 Month, quint32 DeviceId = Device)
{
    return FirmImageBuilder::ControllerImageFor(DeviceId, Version, Configuration, Year, { Month, 15, 12, 30, 45 });
}

// Puts a controller's identification straight into the model, with image files in a temporary
// program folder. A test writes its files first and then calls Refresh(), since the grid is read
// as the last refill left it.
class FirmwareLists : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui->ProgramFolder = Folder.path();
        // WriteFile opens its files in this folder, and QFile makes no missing folders.
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("Firmware")));
        // A controller running firmware of March 2022, configuration 0.
        auto& block = Model().ActiveBlock;
        // Kind 0 is a controller running its normal firmware; the boot loader test sets 1 here and
        // gets another rule for preselection.
        block[TIdentyfikacjaSterownika::Kind] = 0;
        qToLittleEndian<quint32>(Device, block.Data() + TIdentyfikacjaSterownika::FirmwareId);
        block[42] = 0;
        // The firmware's version, which opens the description as "10 (".
        block[47] = 10;
        // Year, month and day come first: 22, 3, 1 reads as 2022-03-01. Images are newer or older
        // than the controller's firmware by this date.
        const quint8 stamp[] = { 22, 3, 1, 0, 0, 0 };
        std::copy(std::begin(stamp), std::end(stamp), block.Data() + 48);
        Gui->Show();
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsFirmware));
    }
    // A failed ASSERT here leaves this helper but not the test that called it. The file is closed
    // on return, so its bytes are on disk before the next Refresh().
    void WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        QFile file(Folder.filePath(QStringLiteral("Firmware/") + Name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    TFirmwarePage& Page() { return Gui->FirmwarePage(); }
    TAdvStringGrid& Grid() { return *Page().asgridFirmware; }
    void Refresh() { QTest::mouseClick(Page().Button2->Button(), Qt::LeftButton); }
    // The texts as the user sees them, from top to bottom. The grid counts its heading as row 0
    // and the Qt table does not, so grid row 1 is table row 0.
    QStringList Column(int Col)
    {
        QStringList texts;
        for (int row = 1; row < Grid().RowCount(); ++row)
            texts << Grid().Table()->item(row - 1, Col)->text();
        return texts;
    }
    // Cells() hands out the path behind a row, where Column(3) reads the text on show; the folder
    // is cut off here to leave the bare name.
    QString SelectedFile() { return QFileInfo(Grid().Cells(3, Grid().Row())).fileName(); }
    QString Memo() { return Gui->memoInfoBoot->Text(); }
    // The text the memo shows when a newer image has been preselected; the tests compare it with
    // Memo() to tell whether that happened.
    QString NewerText() { return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, 43, 3)); }
};

// Loads a good, a damaged and a missing archive into one catalogue, so the entries counted at the
// end also show what the last two added.
TEST(FirmwareCatalogueTest, TakesImagesByHeaderAndNoneOfADamagedArchive)
{
    const QByteArray controller = Image(12, 0, 23, 5);
    const QByteArray obd = FirmImageBuilder::ObdModuleImage(1, 0, 2);
    const QByteArray panel = FirmImageBuilder::SwitchImage(200);
    // Five members, of which three are images: the folder and the text file must be passed over.
    // The extension is written both as .Img and .img, and c.img lies outside the folder.
    const QByteArray good = Zip({ { QStringLiteral("Firmware/"), QByteArray() },
        { QStringLiteral("Firmware/a.Img"), controller }, { QStringLiteral("Firmware/b.img"), obd },
        { QStringLiteral("c.img"), panel }, { QStringLiteral("notes.txt"), QByteArray(400, 'x') } });
    QByteArray damaged = good;
    // A zip archive keeps its directory of members at the end, so the first half alone has lost
    // it, even though the bytes of its first members are still there.
    damaged.truncate(good.size() / 2);
    std::map<int, QByteArray> archives{ { 9999, good }, { 9990, damaged } };
    TFirmwareCatalogue catalogue([&](int Id) -> std::optional<QByteArray> {
        const auto found = archives.find(Id);
        return found == archives.end() ? std::nullopt : std::optional(found->second);
    });
    // The result is the text of a fault, so empty means success.
    EXPECT_TRUE(catalogue.LoadEmbeddedFirmwareImages(9999).isEmpty());
    EXPECT_FALSE(catalogue.LoadEmbeddedFirmwareImages(9990).isEmpty()) << "the log hears why";
    EXPECT_TRUE(catalogue.LoadEmbeddedFirmwareImages(1234).isEmpty()) << "no archive, no images, no fault";
    // Three from the good archive and none from the others. Loading adds to the entries, for the
    // two later loads have not cleared them.
    ASSERT_EQ(catalogue.Entries().size(), 3u);
    EXPECT_EQ(catalogue.Entries()[0].Kind, TFirmwareCatalogue::Controller);
    EXPECT_EQ(catalogue.Entries()[2].Kind, TFirmwareCatalogue::SwitchPanel);
    // An entry keeps the first 59 bytes of its image; the whole image is fetched by ReadMember.
    EXPECT_EQ(catalogue.Entries()[0].Header, controller.left(59));
    // Members are found whatever the case of their letters: the archive has this one as
    // Firmware/a.Img.
    EXPECT_EQ(catalogue.ReadMember(9999, QStringLiteral("firmware/A.IMG")), controller);
    EXPECT_TRUE(catalogue.ReadMember(9990, QStringLiteral("c.img")).isEmpty());
}

TEST_F(FirmwareLists, ListsTheDevicesImagesNewestFirstAndPreselectsANewerOne)
{
    // The controller's firmware is of March 2022, so this image of January 2022 is listed but is
    // not newer.
    WriteFile(QStringLiteral("old.img"), Image(11, 0, 22, 1));
    WriteFile(QStringLiteral("NEW.IMG"), Image(12, 0, 23, 5));
    // One bit changed makes the number 0x11223244, another device, so the image stays off the list
    // despite its later date.
    WriteFile(QStringLiteral("other.img"), Image(13, 0, 24, 5, Device ^ 0x100));
    // Configuration 1 keeps this image out of the first list although it is the newest for the
    // device.
    WriteFile(QStringLiteral("master.img"), Image(14, 1, 24, 6));
    WriteFile(QStringLiteral("short.img"), QByteArray(31, 'x'));
    // The 30th of February: listed without a date, last.
    WriteFile(QStringLiteral("nodate.morvImg"),
        FirmImageBuilder::ControllerImageFor(Device, 15, 0, 23, { 2, 30, 1, 1, 1 }));
    Refresh();
    // Versions 12, 11 and 15 in this order show that the date sorts the list and not the version.
    EXPECT_EQ(Column(3), (QStringList{ "NEW.IMG", "old.img", "nodate.morvImg" }));
    EXPECT_TRUE(Column(2).last().isEmpty());
    EXPECT_EQ(SelectedFile(), QStringLiteral("NEW.IMG"));
    EXPECT_EQ(Memo(), NewerText());

    // The master/slave images under their own button, by a click.
    QTest::mouseClick(Page().rdbtnMasterSlave->RadioButton(), Qt::LeftButton);
    EXPECT_FALSE(Page().rdbtnZwykle->Checked());
    EXPECT_EQ(Column(3), QStringList{ "master.img" });
    EXPECT_EQ(Column(1), QStringList{ "14 (Multi:[Master])" });
    EXPECT_TRUE(Memo().isEmpty()) << "a master image is no newer image for a single controller";
}

TEST_F(FirmwareLists, ColumnsFitTheirTextsAgainWhenTheFontGrows)
{
    WriteFile(QStringLiteral("old.img"), Image(11, 0, 22, 1));
    Refresh();
    QTableWidget* table = Grid().Table();
    const QString date = table->item(0, 2)->text();
    ASSERT_FALSE(date.isEmpty());
    // A negative height is the size of the characters in pixels, so -24 gives the 24 pixels
    // asserted below.
    Grid().Font()->SetHeight(-24);
    // Lets posted events reach the table before its font and widths are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(table->font().pixelSize(), 24);
    const QFontMetrics heading(table->horizontalHeader()->font());
    for (int col = 0; col < 3; ++col)
        EXPECT_GT(table->columnWidth(col), heading.horizontalAdvance(table->horizontalHeaderItem(col)->text())) << col;
    // The date was read before the font grew, and is measured here in the larger font. A width
    // that fitted the small text would fail.
    EXPECT_GT(table->columnWidth(2), QFontMetrics(table->font()).horizontalAdvance(date));
}

TEST_F(FirmwareLists, NothingNewerMeansNoPreselectionAndNoImageOneEmptyRow)
{
    // January 2021 lies before the controller's March 2022: the image is listed, but nothing is
    // preselected.
    WriteFile(QStringLiteral("old.img"), Image(11, 0, 21, 1));
    Refresh();
    EXPECT_EQ(Column(3), QStringList{ "old.img" });
    EXPECT_TRUE(Memo().isEmpty());

    QFile::remove(Folder.filePath(QStringLiteral("Firmware/old.img")));
    Refresh();
    // The heading and one empty row, not a bare heading.
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Grid().CellIcon(0, 1), -1);
    // The empty row hands nothing on: without a link the user hears so.
    ScriptedDialogs dialogs;
    QTableWidget* table = Grid().Table();
    const QRect cell = table->visualItemRect(table->item(0, 1));
    // Item rectangles are in the viewport's coordinates, so the mouse events go to the viewport
    // and not to the table. The click and the double click together may raise one message.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, 25, 3)));
}

TEST_F(FirmwareLists, EmbeddedImagesWinTiesAndShowNoFileName)
{
    const QByteArray image = Image(12, 0, 23, 5);
    // Set and loaded before Refresh(), so that the refill finds the embedded image beside the
    // file. Both hold the same bytes, so their dates tie.
    Gui->FirmwareCatalogue().SetSource([&](int Id) -> std::optional<QByteArray> {
        if (Id != 9999)
            return std::nullopt;
        return Zip({ { QStringLiteral("Firmware/same.Img"), image } });
    });
    Gui->FirmwareCatalogue().LoadEmbeddedFirmwareImages(9999);
    WriteFile(QStringLiteral("same.img"), image);
    Refresh();
    ASSERT_EQ(Grid().RowCount(), 3);
    const int selected = Grid().Row();
    // The cell keeps the member's name in the archive, while the text on show for that row is
    // empty.
    EXPECT_EQ(Grid().Cells(3, selected), QStringLiteral("Firmware/same.Img"));
    EXPECT_EQ(Grid().CellIcon(0, selected), Page().imglstIkonyFirmware->Count() - 1);
    EXPECT_EQ(Column(3), (QStringList{ "", "same.img" }));
}

TEST_F(FirmwareLists, AClickOnAHeadingSortsByItsColumnAndASecondTheOtherWay)
{
    const QByteArray embedded = Image(12, 0, 21, 5);
    Gui->FirmwareCatalogue().SetSource([&](int Id) -> std::optional<QByteArray> {
        if (Id != 9999)
            return std::nullopt;
        return Zip({ { QStringLiteral("Firmware/e.Img"), embedded } });
    });
    Gui->FirmwareCatalogue().LoadEmbeddedFirmwareImages(9999);
    // Versions 13, 14 and 15 go to b, a and c, dated 2024, 2022 and 2023, so orders by name,
    // version and date all differ. The embedded image of May 2021 is the oldest.
    WriteFile(QStringLiteral("b.img"), Image(13, 0, 24, 1));
    WriteFile(QStringLiteral("a.img"), Image(14, 0, 22, 1));
    WriteFile(QStringLiteral("c.img"), Image(15, 0, 23, 1));
    Refresh();
    ASSERT_EQ(Column(3), (QStringList{ "b.img", "c.img", "a.img", "" })) << "newest first";
    QHeaderView* header = Grid().Table()->horizontalHeader();
    const auto clickHeading = [&](int Col) {
        // The middle of the heading, away from its edges, where a press would resize the column
        // instead of sorting.
        const QPoint at(header->sectionViewportPosition(Col) + header->sectionSize(Col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // Leaves out the embedded image, whose text in this column is blank, so that the order of the
    // files can be checked by itself.
    const auto files = [&] {
        QStringList names = Column(3);
        names.removeAll(QString());
        return names;
    };
    // The file name column by the files' names; the source column puts the
    // files before the program's own images, then after them.
    clickHeading(3);
    EXPECT_EQ(files(), (QStringList{ "a.img", "b.img", "c.img" }));
    clickHeading(3);
    EXPECT_EQ(files(), (QStringList{ "c.img", "b.img", "a.img" }));
    clickHeading(0);
    EXPECT_EQ(Column(3).last(), QString());
    EXPECT_EQ(files(), (QStringList{ "c.img", "b.img", "a.img" })) << "equal sources keep their order";
    clickHeading(0);
    EXPECT_EQ(Column(3).first(), QString());
    // A refill sorts the newest first again, and its heading shows it.
    Refresh();
    EXPECT_EQ(Column(3), (QStringList{ "b.img", "c.img", "a.img", "" }));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    // The refill left this column sorted with the newest first, so a single click is enough to
    // turn it round.
    clickHeading(2);
    EXPECT_EQ(Column(3), (QStringList{ "", "a.img", "c.img", "b.img" })) << "oldest first";
}

TEST_F(FirmwareLists, DatesAreWrittenAndSortedInTheLanguagesForm)
{
    // As text "15.12.24" comes after "15.06.25", so sorting by text would put winter first; by
    // date June 2025 does.
    WriteFile(QStringLiteral("winter.img"), Image(11, 0, 24, 12));
    WriteFile(QStringLiteral("summer.img"), Image(12, 0, 25, 6));
    // Newest first: by the date, not by the text, which starts with the day.
    for (const auto& [language, dates] :
        { std::pair{ TModulJezyka::LanguageUkrainian, QStringList{ "15.06.25 12:30", "15.12.24 12:30" } },
            std::pair{ TModulJezyka::LanguageRussian, QStringList{ "15.06.2025 12:30", "15.12.2024 12:30" } } }) {
        PickLanguage(language);
        Refresh();
        EXPECT_EQ(Column(2), dates) << language;
    }
}

TEST_F(FirmwareLists, BootLoaderPreselectsByItsConfigurationByte)
{
    // January 2020 is older than the March 2022 in the block, so a comparison of dates would not
    // preselect this image in any of the three rounds.
    WriteFile(QStringLiteral("a.img"), Image(11, 0, 20, 1));
    auto& block = Model().ActiveBlock;
    block[TIdentyfikacjaSterownika::Kind] = 1;
    // Both 0 and 255 in byte 42 preselect nothing, while 3 does.
    for (const auto& [configuration, preselected] :
        { std::pair{ 0, false }, std::pair{ 255, false }, std::pair{ 3, true } }) {
        block[42] = static_cast<std::uint8_t>(configuration);
        Refresh();
        EXPECT_EQ(Memo() == NewerText(), preselected) << configuration;
    }
}

TEST_F(FirmwareLists, SwitchPanelUploadEndSaysHowItEnded)
{
    TProgressBar& bar = *Page().pBarWymianaFirmwareCentralka;
    // The range runs from 59 to 443. After a broken upload the bar has to stand at its minimum,
    // which is 59 and not 0.
    bar.SetMin(59);
    bar.SetMax(59 + 6 * 64);
    const auto text = [&](int Section, int Key) {
        return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(Section, Key, 3));
    };
    // Disabled by hand as during an upload, so that the later check proves the event enabled it
    // again.
    Page().AdvStringGrid1->SetEnabled(false);
    // A panel that vanished mid-upload: the page says the upload failed.
    Raise(cePanelFirmwareBlock, usBrokenOff);
    EXPECT_EQ(Page().Memo1->Text(), text(10, 41));
    EXPECT_EQ(bar.Position(), 59);
    EXPECT_TRUE(Page().AdvStringGrid1->isEnabled());
    Raise(cePanelFirmwareBlock, usFinished);
    EXPECT_EQ(Page().Memo1->Text(), text(11, 8));
}

TEST_F(FirmwareLists, ControllerFirmwareIsDescribedByVariantVersionAndDate)
{
    auto& block = Model().ActiveBlock;
    // Together with the 8 injector outputs set next, 5 must give "8PB-4LPG, Master"; the version
    // 10 and the date come from SetUp().
    block[42] = 5;
    block[TIdentyfikacjaSterownika::InjectorOutputs] = 8;
    const QString text = Gui->FirmwareLists().DescribeControllerFirmware();
    EXPECT_TRUE(text.startsWith(QStringLiteral("10 (8PB-4LPG, Master, "))) << text.toStdString();
    // Start and end are checked apart, which leaves what stands between them open.
    EXPECT_TRUE(text.endsWith(QStringLiteral(", 2022-03-01)"))) << text.toStdString();
}

} // namespace
