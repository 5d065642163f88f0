#pragma once

#include <QSize>
#include <QString>

class PlanModel;
class PlanView;
struct PlanStyle;

// Saving a view of the plan as a picture file.
namespace PlanPicture {

enum class Format { Png, Svg, Unknown };

// By the file name's extension, in any case.
Format FormatOf(const QString& path);

// Draws `view` (its size is the picture's) into a PNG or SVG file by the name's extension. The
// file is replaced only once the whole picture is written. Returns an empty text on success,
// otherwise the message to show.
QString Save(const QString& path, const PlanModel& model, const PlanView& view,
             const PlanStyle& style);

// The line under the plan for records left out: "3 records without coordinates"; empty for 0.
QString LeftOutText(int count);

}  // namespace PlanPicture
