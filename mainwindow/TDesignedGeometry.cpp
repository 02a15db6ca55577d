/*
 * Reads a value from a control once and keeps it as a dynamic property of that control, so later
 * calls return the first value whatever happened to the control since. The first call therefore
 * has to come before anything changes the built layout.
 */
#include "mainwindow/TDesignedGeometry.h"

#include "platform/vcl/TCustomGridPanel.h"

#include <QVariant>

namespace TDesignedGeometry {

namespace {

// Kept on the control under Name the first time it is asked for.
QVariant Kept(TControl* Control, const char* Name, const auto& Now)
{
    QVariant kept = Control->property(Name);
    if (!kept.isValid()) {
        kept = QVariant::fromValue(Now());
        Control->setProperty(Name, kept);
    }
    return kept;
}

} // namespace

QRect Of(TControl* Control)
{
    return Kept(Control, "designedGeometry", [Control] { return Control->geometry(); }).toRect();
}

std::vector<double> ColumnShares(TCustomGridPanel* Grid)
{
    const QVariant kept = Kept(Grid, "designedColumnShares", [Grid] {
        const TCellCollection& columns = *Grid->ColumnCollection();
        double total = 0;
        for (int column = 0; column < columns.Count(); ++column)
            total += columns.Items(column)->Value();
        QList<double> shares;
        // Values 1, 1 and 2 become 25, 25 and 50; a total of 0 gives shares of 0 in place of a
        // division by zero.
        for (int column = 0; column < columns.Count(); ++column)
            shares.push_back(total > 0 ? 100.0 * columns.Items(column)->Value() / total : 0);
        return shares;
    });
    const QList<double> shares = kept.value<QList<double>>();
    return { shares.begin(), shares.end() };
}

} // namespace TDesignedGeometry
