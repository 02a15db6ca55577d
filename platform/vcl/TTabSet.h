#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TWrapperControl.h"

#include <QStringList>

class QTabBar;
class TObject;

// A row of tabs without pages. A tab the user picks goes through OnChange,
// which may refuse it; the program's own TabIndex changes do not.
class TTabSet : public TWrapperControl {
    Q_OBJECT
public:
    explicit TTabSet(TComponent* AOwner);
    ~TTabSet() override;

    QTabBar* Bar() const { return FBar; }
    void SetTabs(const QStringList& Tabs);
    void SetTabText(int Index, const QString& Text);
    int TabCount() const;
    int TabIndex() const;
    void SetTabIndex(int Value);

    TClosure<void(TObject* Sender, int NewTab, bool& AllowChange)> OnChange;

private:
    void UserChange(int Index);

    QTabBar* FBar;
    int FIndex = -1;
};
