// How a drawing and a picture are put in words.

#include <runtime/controls/drawing_description.h>

#include <gdi/raster_op.h>
#include <gdi/rop_formula.h>

#include <QCoreApplication>

namespace runtime {

namespace {

// The context of this file's texts for translators.
class Messages {
    Q_DECLARE_TR_FUNCTIONS(runtime::DrawingDescription)
};

// "SRCINVERT, S ^ D", or "operation 96, P ^ S ^ D" for one without a published name.
QString operationWords(std::uint32_t opcode)
{
    const std::uint8_t index = gdi::ropIndex(opcode);
    const QString formula = QString::fromStdString(gdi::ropFormula(index));
    if (const gdi::NamedRop* named = gdi::namedRop(index)) {
        return QString::fromLatin1(named->name) + QStringLiteral(", ") + formula;
    }
    //: %1 is the number of a raster operation in hexadecimal, %2 its formula.
    return Messages::tr("operation %1, %2")
        .arg(QStringLiteral("%1").arg(index, 2, 16, QChar(u'0')).toUpper(), formula);
}

QString sizeWords(int width, int height)
{
    //: A size in pixels, width by height; the count is the height, the number said last.
    return Messages::tr("%1 × %n pixels", nullptr, height).arg(width);
}

} // namespace

QString describeDrawing(const QString& action, const Drawing& drawing)
{
    // What the box shows of it: the part within the box.
    const QRect area = drawing.area.normalized() & QRect(QPoint(0, 0), drawing.box);
    const bool mirroredX = drawing.area.width() < 0;
    const bool mirroredY = drawing.area.height() < 0;
    const QString size = sizeWords(area.width(), area.height());
    QString where;
    if (area.isEmpty()) {
        where = Messages::tr("nothing of it within the picture");
    } else if (area.topLeft() == QPoint(0, 0) && area.size() == drawing.box) {
        where = drawing.kind == Drawing::Kind::Stretched
                    ? Messages::tr("stretched over the whole picture, %1").arg(size)
                    : Messages::tr("%1, over the whole picture").arg(size);
    } else if (area.topLeft() == QPoint(0, 0)) {
        where = drawing.kind == Drawing::Kind::Stretched
                    ? Messages::tr("stretched to %1 at the top-left").arg(size)
                    : Messages::tr("%1 at the top-left").arg(size);
    } else {
        where =
            drawing.kind == Drawing::Kind::Stretched
                ? Messages::tr("stretched to %1 at %2, %3").arg(size).arg(area.x()).arg(area.y())
                : Messages::tr("%1 at %2, %3").arg(size).arg(area.x()).arg(area.y());
    }
    if (mirroredX && mirroredY) {
        where += Messages::tr(", mirrored left to right and upside down");
    } else if (mirroredX) {
        where += Messages::tr(", mirrored left to right");
    } else if (mirroredY) {
        where += Messages::tr(", upside down");
    }
    const QString name = action.isEmpty() ? Messages::tr("A copy") : action;
    //: %1 is the action (a button's caption), %2 the operation with its formula, %3 where.
    return Messages::tr("%1 under %2, %3.").arg(name, operationWords(drawing.opcode), where);
}

QString describePicture(const QString& what, QSize size)
{
    if (size.isEmpty()) {
        return Messages::tr("No picture.");
    }
    if (what.isEmpty()) {
        return Messages::tr("A picture of %1.").arg(sizeWords(size.width(), size.height()));
    }
    //: %1 is what the picture shows or its file's name, %2 its size.
    return Messages::tr("%1, %2.").arg(what, sizeWords(size.width(), size.height()));
}

} // namespace runtime
