// How a window is built from its description and shown, hidden and drawn on.

#include <runtime/core/form.h>

#include <runtime/controls/command_button.h>
#include <runtime/controls/option_array.h>
#include <runtime/controls/option_button.h>
#include <runtime/controls/picture_box.h>
#include <runtime/controls/text_box.h>
#include <runtime/core/help_window.h>
#include <runtime/core/program.h>
#include <runtime/core/runtime_call.h>
#include <runtime/core/runtime_error.h>
#include <runtime/core/screen_pixels.h>
#include <runtime/core/twips.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace runtime {

namespace {

QFont fontFrom(const FontDescription& description)
{
    QFont font(description.name);
    font.setPointSizeF(description.size);
    font.setWeight(QFont::Weight(std::clamp(description.weight, 1, 1000)));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikethrough);
    return font;
}

// A control's rectangle in screen pixels: its twips at the screen's real density.
QRect pixelGeometry(const ControlDescription& control)
{
    return QRect(twipsToPixels(control.left), twipsToPixels(control.top),
                 twipsToPixels(control.width), twipsToPixels(control.height));
}

QString controlKey(const QString& name, std::optional<int> index)
{
    return index ? QStringLiteral("%1(%2)").arg(name).arg(*index) : name;
}

} // namespace

Form::Form(const QString& descriptionFile)
    : m_program(Program::current()), m_description(loadWindowDescription(descriptionFile)),
      m_canvas(m_program.deviceContexts())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(m_description.caption);
    m_canvas.setName(m_description.name);
    m_canvas.setScaleMode(scaleModeFromNumber(m_description.scaleMode));
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [this] { m_program.events().raise([this] { showHelp(); }); });
}

Form::~Form() = default;

void Form::build()
{
    setFont(fontFrom(m_description.font));
    if (!m_description.picture.isEmpty()) {
        m_canvas.setPicture(m_program.embeddedPictures().picture(m_description.picture));
    }
    m_screenSize =
        QSize(twipsToPixels(m_description.clientWidth), twipsToPixels(m_description.clientHeight));
    m_placedSize = logicalSize(m_screenSize);
    resize(m_placedSize);

    QWidget* previous = nullptr;
    for (const ControlDescription& description : m_description.controls) {
        QWidget* widget = createControl(description);
        widget->setObjectName(controlKey(description.name, description.index));
        if (auto* box = qobject_cast<PictureBox*>(widget)) {
            box->setScreenGeometry(pixelGeometry(description));
        } else {
            widget->setGeometry(logicalRect(pixelGeometry(description)));
        }
        if (description.font) {
            widget->setFont(fontFrom(*description.font));
        }
        if (!description.toolTip.isEmpty()) {
            widget->setToolTip(description.toolTip);
        }
        m_controls[controlKey(description.name, description.index)] = widget;
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    for (const auto& [name, array] : m_arrays) {
        array->fitGroup();
    }
    bindControls();
}

QWidget* Form::createControl(const ControlDescription& description)
{
    switch (description.kind) {
    case ControlKind::CommandButton:
        return createCommandButton(description);
    case ControlKind::OptionButton:
        return createOptionButton(description);
    case ControlKind::TextBox:
        return createTextBox(description);
    case ControlKind::PictureBox:
        return createPictureBox(description);
    }
    return nullptr;
}

QWidget* Form::createCommandButton(const ControlDescription& description)
{
    auto* button = new CommandButton(this);
    button->setText(description.caption);
    return button;
}

// A member of a control array joins the array of its name, which the first member makes, and is
// made in the array's group.
QWidget* Form::createOptionButton(const ControlDescription& description)
{
    if (!description.index) {
        auto* option = new OptionButton(0, this);
        option->setText(description.caption);
        return option;
    }
    std::unique_ptr<OptionArray>& array = m_arrays[description.name];
    if (!array) {
        array = std::make_unique<OptionArray>(description.name, m_program.events(), this);
    }
    auto* option = new OptionButton(*description.index, array->group());
    option->setText(description.caption);
    array->add(option);
    return option;
}

QWidget* Form::createTextBox(const ControlDescription& description)
{
    auto* textBox = new TextBox(this);
    textBox->setText(description.text);
    return textBox;
}

// Persistent drawing comes last, so the persistent image starts from the box's picture.
QWidget* Form::createPictureBox(const ControlDescription& description)
{
    auto* box = new PictureBox(this);
    if (description.scaleMode) {
        box->setScaleMode(scaleModeFromNumber(*description.scaleMode));
    }
    if (description.fillStyle) {
        // The description's numbers are those of the fill styles, 0 to 7.
        box->setFillStyle(gdi::FillStyle(*description.fillStyle));
    }
    if (description.fillColor) {
        box->setFillColor(*description.fillColor);
    }
    if (!description.picture.isEmpty()) {
        box->setPicture(m_program.embeddedPictures().picture(description.picture));
    }
    if (description.autoRedraw) {
        box->setAutoRedraw(*description.autoRedraw);
    }
    return box;
}

// Start-up position 2 centres the whole window, frame included, on the screen's available area.
// The frame is not known before the window is first shown, so the one around the program's other
// windows stands for it; once the window manager has framed this window, a frame of another size
// moves the window to where it belongs. Without a window manager there is no frame, and the client
// area is the window.
void Form::place()
{
    if (m_description.startUpPosition != StartUpPosition::CenterScreen) {
        return;
    }
    centre(m_program.windowFrame());
    m_assumedFrame = m_program.windowFrame();
}

void Form::centre(QMargins frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect outer = QRect(QPoint(0, 0), size()).marginsAdded(frame);
    outer.moveCenter(screen->availableGeometry().center());
    // A window's position is that of its frame.
    if (QWindow* window = windowHandle()) {
        window->setFramePosition(outer.topLeft());
    } else {
        move(outer.topLeft());
    }
}

void Form::Show()
{
    const RuntimeCall call(m_program.events());
    if (!m_loaded) {
        build();
        m_loaded = true;
        Load();
    }
    if (!m_placed) {
        place();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    if (!focusWidget()) {
        for (const ControlDescription& description : m_description.controls) {
            QWidget* widget = m_controls.at(controlKey(description.name, description.index));
            if (widget->focusPolicy() != Qt::NoFocus && widget->isEnabled()) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void Form::Hide()
{
    const RuntimeCall call(m_program.events());
    hide();
}

void Form::setScaleMode(runtime::ScaleMode mode)
{
    const RuntimeCall call(m_program.events());
    m_canvas.setScaleMode(mode);
}

void Form::PaintPicture(const Picture& picture, float x1, float y1, float width1, float height1,
                        std::int16_t x2, std::int16_t y2, float width2, float height2,
                        std::int32_t opcode)
{
    // The canvas draws nothing when it throws; the repaint is scheduled before it draws.
    const RuntimeCall call(m_program.events(), Change::OnReturn);
    update();
    m_canvas.paintPicture(picture, x1, y1, width1, height1, x2, y2, width2, height2, opcode);
}

void Form::showHelp()
{
    if (!m_help) {
        m_help = new HelpWindow(windowTitle(), helpText(), m_program.aboutText(), this);
        m_help->setWindowModality(Qt::WindowModal);
    }
    m_help->open();
    m_help->raise();
    m_help->activateWindow();
}

OptionArray* Form::controlArray(const QString& arrayName) const
{
    const auto array = m_arrays.find(arrayName);
    if (array == m_arrays.end()) {
        throwNoSuchControl(arrayName);
    }
    return array->second.get();
}

QAction* Form::action(const QString& text, const QKeySequence& keys, std::function<void()> handler)
{
    auto* made = new QAction(text, this);
    made->setShortcut(keys);
    made->setShortcutContext(Qt::WindowShortcut);
    made->setShortcutVisibleInContextMenu(true);
    connect(made, &QAction::triggered, this,
            [this, handler = std::move(handler)] { m_program.events().raise(handler); });
    addAction(made);
    return made;
}

QWidget* Form::findControl(const QString& controlName) const
{
    const auto control = m_controls.find(controlName);
    return control == m_controls.end() ? nullptr : control->second;
}

void Form::throwNoSuchControl(const QString& controlName) const
{
    throw RuntimeError(
        RuntimeError::Cause::Fault, RuntimeError::Code::InvalidProcedureCall,
        m_loaded ? tr("%1 has no control %2 of that kind.").arg(name(), controlName)
                 : tr("%1 is not loaded; %2 does not exist yet.").arg(name(), controlName));
}

QSize Form::screenSize() const
{
    return size() == m_placedSize ? m_screenSize : runtime::screenSize(size());
}

// Painted in screen pixels, over all the client area covers: at a fractional ratio a screen pixel
// more than screenSize() may show, in the background colour.
void Form::paintEvent(QPaintEvent*)
{
    m_program.events().enter([&] {
        QPainter painter(this);
        paintInScreenPixels(painter);
        m_canvas.paint(painter, QRect(QPoint(0, 0), screenSize() + QSize(1, 1)));
    });
}

void Form::resizeEvent(QResizeEvent* event)
{
    m_program.events().enter([&] {
        QWidget::resizeEvent(event);
        m_canvas.resize(screenSize(), false);
    });
}

void Form::showEvent(QShowEvent* event)
{
    m_program.events().enter([&] {
        QWidget::showEvent(event);
        // Drawing on a window without persistent drawing lasts until the window is shown again.
        if (!event->spontaneous()) {
            m_canvas.redrawBackground();
        }
        // Some platforms know the frame as soon as the window shows; others tell with a move.
        fitToFrame();
    });
}

void Form::moveEvent(QMoveEvent* event)
{
    m_program.events().enter([&] {
        QWidget::moveEvent(event);
        fitToFrame();
    });
}

// The first time the window manager's frame shows, a frame other than the one assumed moves the
// window once; later moves are the user's.
void Form::fitToFrame()
{
    const QMargins frame =
        isVisible() && windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        return;
    }
    m_program.setWindowFrame(frame);
    if (m_assumedFrame) {
        const QMargins assumed = *m_assumedFrame;
        m_assumedFrame.reset();
        if (frame != assumed) {
            centre(frame);
        }
    }
}

void Form::hideEvent(QHideEvent* event)
{
    m_program.events().enter([&] {
        QWidget::hideEvent(event);
        m_assumedFrame.reset();
    });
}

void Form::closeEvent(QCloseEvent* event)
{
    // The title bar's close button does what the window's own exit button does; a window
    // without one is hidden, and the program decides whether anything is left to show.
    event->ignore();
    if (m_program.hasEnded()) {
        event->accept();
        return;
    }
    m_program.events().enter([&] {
        if (!m_description.closeControl.isEmpty()) {
            if (auto* button =
                    dynamic_cast<CommandButton*>(findControl(m_description.closeControl))) {
                button->click();
                return;
            }
        }
        m_program.windowClosing(*this);
        hide();
    });
}

} // namespace runtime
