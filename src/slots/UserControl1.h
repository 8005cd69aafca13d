#pragma once

#include "core/Twips.h"
#include "slots/clsGradient.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// One switch-position slot of the EPROM image: a strip showing the switch label and the name of the
// BIN file placed in it, on a grey gradient with a border that shows whether the pointer is away
// (look 0), over it (1) or pressing it (2). A file reaches it by a drop of plain text.
class UserControl1 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserControl1)

public:
    explicit UserControl1(const TwipsScale& twips, QWidget* parent = nullptr);

    QString SwitchPosition() const;
    void setSwitchPosition(const QString& pint_NewSwitchPos);
    QString BINFile() const { return mstr_BINFile; }
    void setBINFile(const QString& pstr_NewBINFile);
    void Reset();

    // The hover-tracking step: normal look and the pointer let go outside the control, hover look
    // and the pointer held inside (so that the move that leaves it still arrives).
    void UserControl_MouseOut(qint16 Button, qint16 Shift, float x, float y);

    int lastLook() const { return mlng_LastLook; }
    // How often the background and the border were painted, for measuring repaint work.
    int backgroundPaints() const { return m_backgroundPaints; }
    int borderPaints() const { return m_borderPaints; }

signals:
    void Click();
    void MouseDown(qint16 Button, qint16 Shift, float x, float y);
    void MouseMove(qint16 Button, qint16 Shift, float x, float y);
    void MouseOut(qint16 Button, qint16 Shift, float x, float y);
    void MouseUp(qint16 Button, qint16 Shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void controlMouseDown(qint16 Button, qint16 Shift, float x, float y);
    void controlMouseMove(qint16 Button, qint16 Shift, float x, float y);
    void controlMouseUp(qint16 Button, qint16 Shift, float x, float y);
    bool IsPointOnControl(const QWidget* part, qint16 x, qint16 y) const;
    void DrawBorder(int look, bool always = false);
    void DropBINFile(const QString& text);
    void place(QWidget* part, double left, double top, double width, double height);
    QPointF toTwips(const QPointF& pixels) const;

    const TwipsScale m_twips;
    QString mstr_BINFile;
    clsGradient mobj_Gradient;
    int mlng_LastLook = -1;
    bool mbln_Pressed = false;
    bool m_inDrag = false;
    QImage m_surface;  // what is painted stays until painted over
    int m_backgroundPaints = 0;
    int m_borderPaints = 0;

    QLabel* imgBIN = nullptr;
    QLabel* lblSwitchPos = nullptr;
    QFrame* lnSeperator = nullptr;
    QLabel* lblBINFileName = nullptr;
    QLabel* imgClear = nullptr;
};
