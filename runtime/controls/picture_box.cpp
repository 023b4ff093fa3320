// How a picture box draws, keeps its picture, hands out its device context and offers what it
// shows through its context menu.

#include <runtime/controls/picture_box.h>

#include <runtime/controls/accessible_roles.h>
#include <runtime/controls/drawing_description.h>
#include <runtime/core/program.h>
#include <runtime/core/running_command.h>
#include <runtime/core/runtime_call.h>
#include <runtime/core/scale_mode.h>
#include <runtime/core/screen_pixels.h>
#include <runtime/pictures/picture_export.h>

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <qdrawutil.h>

namespace runtime {

namespace {

// The sunken border's width, in screen pixels.
constexpr int kBorder = 2;

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), m_events(Program::current().events()),
      m_canvas(Program::current().deviceContexts())
{
    installAccessibleRoles();
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QObject::objectNameChanged, this,
            m_events.entry([this](const QString& name) { m_canvas.setName(name); }));
    m_copyAction = new QAction(tr("Copy picture"), this);
    m_saveAction = new QAction(tr("Save picture as…"), this);
    connect(m_copyAction, &QAction::triggered, this, m_events.entry([this] { copyPicture(); }));
    connect(m_saveAction, &QAction::triggered, this, m_events.entry([this] { savePicture(); }));
}

void PictureBox::addContextAction(QAction* action)
{
    m_addedActions.append(action);
}

QList<QAction*> PictureBox::contextActions() const
{
    return QList<QAction*>{m_copyAction, m_saveAction} + m_addedActions;
}

void PictureBox::takeWindowShortcuts()
{
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_saveAction->setShortcut(QKeySequence::Save);
    for (QAction* action : {m_copyAction, m_saveAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    }
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event)
{
    m_events.enter([&] {
        if (!m_menu) {
            m_menu = new QMenu(this);
        }
        m_menu->clear();
        m_menu->addActions({m_copyAction, m_saveAction});
        if (!m_addedActions.isEmpty()) {
            m_menu->addSeparator();
            m_menu->addActions(m_addedActions);
        }
        m_menu->popup(event->globalPos());
        event->accept();
    });
}

// What the box shows now, everything drawn on it included.
void PictureBox::copyPicture()
{
    m_events.raise([this] { copyPictureToClipboard(Image()); });
}

void PictureBox::savePicture()
{
    m_events.raise(
        [this] { savePictureAs(Image(), QStringLiteral("%1.png").arg(objectName()), window()); });
}

void PictureBox::setPicture(const runtime::Picture& picture)
{
    // Setting the picture cannot fail once the repaint is scheduled.
    const RuntimeCall call(m_events, Change::OnReturn);
    update();
    m_canvas.setPicture(picture);
    emit changed();
    m_pictureWords = picture.name();
    m_blitsSeen = m_canvas.lastBlit().count;
    describe(QString());
}

void PictureBox::setPictureDescription(const QString& what)
{
    m_pictureWords = what;
    describe(m_drawingWords);
}

void PictureBox::noticeBlits()
{
    const gdi::DeviceContext::Blit& blit = m_canvas.lastBlit();
    if (blit.count == m_blitsSeen) {
        return;
    }
    m_blitsSeen = blit.count;
    const QSize box(m_canvas.surface().width(), m_canvas.surface().height());
    const QRect area(blit.x, blit.y, blit.width, blit.height);
    describe(describeDrawing(RunningCommand::caption(),
                             {Drawing::Kind::PixelForPixel, blit.rop, area, box}));
}

// Announced even when the words are the same: the reader hears that the drawing happened again.
void PictureBox::describe(const QString& drawing)
{
    m_drawingWords = drawing;
    // Once something is drawn, an empty box has nothing more to say.
    const QString shows =
        drawing.isEmpty() || !Picture().isNull()
            ? describePicture(m_pictureWords, QSize(Picture().width(), Picture().height()))
            : QString();
    const QString description = shows.isEmpty()     ? drawing
                                : drawing.isEmpty() ? shows
                                                    : drawing + u' ' + shows;
    if (description == accessibleDescription()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        return;
    }
    setAccessibleDescription(description);
}

void PictureBox::setScaleMode(runtime::ScaleMode mode)
{
    const RuntimeCall call(m_events);
    m_canvas.setScaleMode(mode);
}

void PictureBox::setAutoRedraw(bool on)
{
    const RuntimeCall call(m_events);
    if (on && !m_autoRedraw) {
        // The persistent image starts from the background colour and the stored picture.
        m_canvas.redrawBackground();
        update();
    }
    m_autoRedraw = on;
    emit changed();
}

void PictureBox::setBackColor(std::int32_t color)
{
    const RuntimeCall call(m_events);
    m_canvas.setBackColor(pixelFromColor(color));
    m_canvas.redrawBackground();
    update();
    emit changed();
}

void PictureBox::setFillColor(std::int32_t color)
{
    const RuntimeCall call(m_events);
    m_canvas.setFillColor(pixelFromColor(color));
    emit changed();
}

void PictureBox::setFillStyle(gdi::FillStyle style)
{
    const RuntimeCall call(m_events);
    m_canvas.setFillStyle(style);
    emit changed();
}

std::int32_t PictureBox::hDC() const
{
    // Whoever holds the handle may draw through it, unseen by the runtime; a canvas without a
    // handle throws before any is handed out.
    const RuntimeCall call(m_events, Change::OnReturn);
    return m_canvas.hDC();
}

void PictureBox::PaintPicture(const runtime::Picture& picture, float x1, float y1, float width1,
                              float height1, std::int16_t x2, std::int16_t y2, float width2,
                              float height2, std::int32_t opcode)
{
    // The canvas draws nothing when it throws; the repaint is scheduled before it draws.
    const RuntimeCall call(m_events, Change::OnReturn);
    update();
    m_canvas.paintPicture(picture, x1, y1, width1, height1, x2, y2, width2, height2, opcode);
    emit changed();
    noticeBlits();
    const double scale = pixelsPerUnit(m_canvas.scaleMode());
    const QRect area(qRound(x1 * scale), qRound(y1 * scale), qRound(width1 * scale),
                     qRound(height1 * scale));
    const QSize box(m_canvas.surface().width(), m_canvas.surface().height());
    describe(describeDrawing(RunningCommand::caption(),
                             {Drawing::Kind::Stretched, std::uint32_t(opcode), area, box}));
}

void PictureBox::Refresh()
{
    noticeBlits();
    repaint();
    emit changed();
}

void PictureBox::setScreenGeometry(const QRect& pixels)
{
    m_screenSize = pixels.size();
    m_placedSize = coveringLogicalRect(pixels).size();
    setGeometry(coveringLogicalRect(pixels));
}

QSize PictureBox::screenSize() const
{
    return size() == m_placedSize ? m_screenSize : runtime::screenSize(size());
}

QSize PictureBox::innerScreenSize() const
{
    return (screenSize() - QSize(2 * kBorder, 2 * kBorder)).expandedTo(QSize(0, 0));
}

QRect PictureBox::innerScreenRect() const
{
    return QRect(screenPoint(mapTo(window(), QPoint(0, 0))) + QPoint(kBorder, kBorder),
                 innerScreenSize());
}

// Painted in screen pixels: the border, then the canvas inside it. Beyond the border, where the
// widget reaches further at a fractional ratio, the window shows.
void PictureBox::paintEvent(QPaintEvent*)
{
    m_events.enter([&] {
        noticeBlits();
        QPainter painter(this);
        paintInScreenPixels(painter);
        const QRect box(QPoint(0, 0), screenSize());
        qDrawShadePanel(&painter, box, palette(), true, kBorder);
        m_canvas.paint(painter, box.adjusted(kBorder, kBorder, -kBorder, -kBorder));
    });
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    m_events.enter([&] {
        QWidget::resizeEvent(event);
        m_canvas.resize(innerScreenSize(), m_autoRedraw);
        emit changed();
    });
}

void PictureBox::showEvent(QShowEvent* event)
{
    m_events.enter([&] {
        QWidget::showEvent(event);
        if (!m_autoRedraw && !event->spontaneous()) {
            m_canvas.redrawBackground();
            emit changed();
        }
    });
}

} // namespace runtime
