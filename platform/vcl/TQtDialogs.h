/*
 * Declares the Qt implementation of the TDialogs interface; it holds no state of its own, so
 * whatever a call needs comes in through its arguments.
 */
#pragma once
#include "platform/vcl/TDialogs.h"

// The dialogs shown to a user, as Qt's standard dialogs.
class TQtDialogs : public TDialogs {
public:
    int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) override;
    // Ends only the boxes that are direct children of Parent.
    void CloseMessages(QWidget* Parent) override;
    int ShowModal(TForm* Form) override;
    QString OpenFileName(QWidget* Parent, const TFileDialogRequest& Request) override;
    QString SaveFileName(QWidget* Parent, const TFileDialogRequest& Request) override;
    std::optional<std::uint32_t> ChooseColour(QWidget* Parent, std::uint32_t Initial,
        std::array<std::uint32_t, 16>& Custom) override;
};
