#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class QWidget;
class TForm;

// What a file dialog asks for. The filter is written as the program's forms
// write it: pairs of description and patterns, all separated by '|'
// ("Settings (*.Set)|*.Set|All files|*.*").
struct TFileDialogRequest {
    QString Title;
    QString Filter;
    QString InitialDir;
    QString FileName;
};

// The questions the program asks its user. The windows ask through this one
// interface, so that tests answer from a script instead of a modal loop.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Flags and result as in MessageBoxFlags.h.
    virtual int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) = 0;
    // Closes the messages open over Parent, as their close box would: each
    // call that shows one returns as for a box closed without a button.
    // Dialogs that answer at once have none open.
    virtual void CloseMessages(QWidget* /*Parent*/) {}
    // Runs one of the program's own forms modally; returns its modal result
    // (TModalResult.h).
    virtual int ShowModal(TForm* Form) = 0;
    // The file chosen to open or to save to; empty when cancelled. The save
    // dialog neither asks before overwriting nor adds an extension: the
    // caller decides.
    virtual QString OpenFileName(QWidget* Parent, const TFileDialogRequest& Request) = 0;
    virtual QString SaveFileName(QWidget* Parent, const TFileDialogRequest& Request) = 0;
    // A colour (0x00BBGGRR) chosen starting from Initial, or nothing when
    // cancelled; the 16 custom colours are the user's own, kept in Custom.
    virtual std::optional<std::uint32_t> ChooseColour(QWidget* Parent, std::uint32_t Initial,
        std::array<std::uint32_t, 16>& Custom)
        = 0;

    // A '|'-separated filter as Qt's name filters ("Settings (*.Set)" for
    // the pair "Settings (*.Set)|*.Set"); a description that does not show
    // its patterns gets them added; a dangling description is dropped.
    static QStringList NameFilters(const QString& Filter);
};

// The dialogs in use: the real ones unless a test installed its own.
TDialogs& Dialogs();
// Installs other dialogs (nullptr restores the real ones); returns the previous.
TDialogs* SetDialogs(TDialogs* Replacement);
