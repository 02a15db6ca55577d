#pragma once
#include "mainwindow/FirmwareTexts.h"
#include "mainwindow/TFirmwareCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TAdvStringGrid;
class TFirmwarePage;
class TFrmGui;
class TMemo;
class TObject;

// Fills the three firmware lists with the images that fit the connected
// device, from the embedded catalogue and the firmware folders, newest
// first, and preselects the newest when it is newer than the device's own.
class TFirmwareLists {
public:
    TFirmwareLists(TFrmGui& Gui, TFirmwarePage& Page, const TFirmwareCatalogue& Catalogue);

    void FillControllerFirmwareList(bool Announce);
    // The three lists' headings in the current language, then the
    // controller's list again: its version texts are in words too.
    void Translate();
    void FillObdModuleFirmwareList(bool Announce);
    void FillSwitchFirmwareList(bool Announce);
    void SelectFirmwareVariant();
    void EnableControllerFirmwareControls(bool Enabled);
    void EnableSwitchFirmwareControls(bool Enabled);
    QString DescribeControllerFirmware() const;
    // The three refresh buttons and the variant buttons.
    void Button2Click(TObject* Sender);
    void chbxFirmwareMasterSlaveClick(TObject* Sender);
    // A tab of the OBD page was opened.
    void pgctrlObdChange(TObject* Sender);

    // What a list row offers to the upload: the member or the file it names.
    QByteArray LoadFirmwareImage(const TAdvStringGrid& Grid, int ResourceId, int Row) const;
    // The file's bytes; empty when it is no plain file, cannot be read whole
    // or is 4 GiB or more.
    static QByteArray ReadWholeFile(const QString& Path);

private:
    struct TRow {
        FirmwareTexts::TBuildTime Time;
        QString Version;
        QString Date;
        // The row may become the newest.
        bool Candidate;
    };
    struct TList {
        TAdvStringGrid* Grid;
        TFirmwareCatalogue::TKind Kind;
        QStringList Folders;
        QString Pattern;
        int SmallestFile;
        int HeaderBytes;
        bool (*HeaderTest)(QByteArrayView, qint64);
        // The row of a header that fits the device; none otherwise.
        std::function<std::optional<TRow>(const QByteArray& Header)> Filter;
    };
    struct TNewest {
        int Row = -1;
        FirmwareTexts::TBuildTime Time{};
    };
    TNewest Fill(const TList& List);
    void Preselect(TAdvStringGrid& Grid, const TNewest& Newest, bool Select, TMemo& Memo);
    void SetHeadings(TAdvStringGrid& Grid);
    void SetAllHeadings();
    QStringList Folders(bool WithSwitchFolder) const;

    TFrmGui& FGui;
    TFirmwarePage& FPage;
    const TFirmwareCatalogue& FCatalogue;
};
