/*
 * Gives the inner widget the control's font at construction and after either font message, and
 * lays it over contentsRect() at each resize.
 */
#include "platform/vcl/TEmbeddedWidget.h"

#include <QResizeEvent>

TEmbeddedWidget::TEmbeddedWidget(TComponent* AOwner, QWidget* Inner) : TWinControl(AOwner), FInner(Inner)
{
    // As its new parent, the control deletes the widget with itself.
    Inner->setParent(this);
    Inner->setFont(Font()->ToQFont());
}

void TEmbeddedWidget::Dispatch(TMessage& Message)
{
    TWinControl::Dispatch(Message);
    if (Message.Msg == CM_FONTCHANGED || Message.Msg == CM_PARENTFONTCHANGED)
        FInner->setFont(Font()->ToQFont());
}

void TEmbeddedWidget::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    FInner->setGeometry(contentsRect());
}
