#include "app/formulas.h"

#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

#include <cmath>
#include <limits>

namespace modInventory {

namespace {

// Doubles carry noise from earlier arithmetic (0.1 + 0.2); a difference
// smaller than this counts as none when comparing against steps.
constexpr double Tolerance = 1e-9;

double checked(double value)
{
    if (!std::isfinite(value))
        throw inv::AppError(inv::OverflowErrorNumber, QStringLiteral("modInventory"), QStringLiteral("Overflow"));
    return value;
}

}  // namespace

double Round2(double value)
{
    const double cents = value * 100;
    const double below = std::floor(cents);
    const double fraction = cents - below;
    // A half within a few units of the double's last place is a true half
    // (106.875, or 2.675 held a hair below); anything farther from it, such
    // as 1000.014999 (100001.4999 cents), is no half and rounds as it lies.
    const double halfTolerance = 64 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(cents));
    if (std::abs(fraction - 0.5) <= halfTolerance)
        return checked((std::fmod(below, 2) == 0 ? below : below + 1) / 100);
    return checked(std::round(cents) / 100);
}

double RoundUpToStep(double value, double step)
{
    if (step <= 0)
        return value;
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction < Tolerance)
        return value;
    // The number of steps that reach the fraction; a fraction already on a
    // step (0.30 of 12.3, held as 0.3000000000000007) needs no further one.
    const double steps = std::ceil(fraction / step - Tolerance);
    return checked(whole + std::max(1.0, steps) * step);
}

double SellingPriceFromCost(double cost, double markupPercent, double step, bool addVat,
                            bool isFixedFormulaLocation)
{
    double price;
    if (isFixedFormulaLocation) {
        price = Round2(cost * 1.2 * 1.6);
    } else {
        price = Round2((cost * markupPercent) / 100 + cost);
        if (addVat)
            price = Round2((HospitalVAT / 100) * price + price);
    }
    return step != 0 ? RoundUpToStep(price, step) : Round2(price);
}

bool IsXantebPriceLocation(const QString &locationID)
{
    const QVariant flag = Conn().scalar(QStringLiteral("SELECT isXantebPrice FROM tbInvLocation WHERE LocationID = ?"),
                                        {locationID});
    return !flag.isNull() && flag.toLongLong() == 1;
}

double ComputeSellingPrice(double cost, short /*packing*/, double markupPercent, double step, bool addVat,
                           const QString &locationId)
{
    const bool fixedFormula = !locationId.isEmpty() && IsXantebPriceLocation(locationId);
    return SellingPriceFromCost(cost, markupPercent, step, addVat, fixedFormula);
}

double ComputeForOrder(double AMC, double BOH, double IT, double /*SSL*/, double LT, double SSLMonths,
                       long mode, bool IsFloor, bool IsCeiling, double ManualFloor, double ManualCeiling)
{
    const double floor = IsFloor ? ManualFloor : LT * AMC;
    const double ceiling = IsCeiling ? ManualCeiling : SSLMonths * AMC + floor;
    double target;
    switch (mode) {
    case 1: target = floor; break;
    case 2: target = ceiling; break;
    default: return 0;
    }
    return checked(target - (std::max(BOH, 0.0) + IT));
}

double ComputeForOrderByBuffer(double LT, double Buffer, double Ceiling, double BOH)
{
    return LT + Buffer > BOH ? checked(Ceiling - (BOH - LT)) : 0;
}

double RoundUpToPacks(double quantity, qint32 packing)
{
    const double ratio = checked(quantity / (packing == 0 ? 1 : packing));
    const double whole = std::floor(ratio);
    return ratio - whole > 0 ? whole + 1 : ratio;
}

QVariant ComputeReorderQuantity(double averageConsumption, double minimumStock, double months,
                                double onHand, short packing, bool inPacks, bool useMinimumStock)
{
    const double need = useMinimumStock ? minimumStock * months - std::max(onHand, 0.0)
                                        : averageConsumption * months - onHand;
    return inPacks ? RoundUpToPacks(need, packing) : checked(need);
}

double GetAverageConsumption(const QString &itemId, const QString &locationId, const QDate &startDate,
                             const QDate &endDate, const QString &code)
{
    // The procedure takes the movement code before the dates.
    const inv::Rows rows = inv::callProcedure(Conn(), QStringLiteral("sp_Inv_AverageConsumptionPerMonth"),
                                              {itemId, locationId, code, startDate, endDate});
    return rows.isEmpty() ? 0 : rows.first().number(QStringLiteral("AverageConsumption"));
}

QDate SubtractMonths(const QString &interval, short count, const QVariant &date)
{
    // Only a date or a date-time: text such as "03/10/2011" or an empty value
    // gives no day to start from.
    QDate given;
    if (date.typeId() == QMetaType::QDateTime)
        given = date.toDateTime().date();
    else if (date.typeId() == QMetaType::QDate)
        given = date.toDate();
    if (!given.isValid())
        throw inv::AppError(13, QStringLiteral("modInventory:SubtractMonths"),
                            QStringLiteral("Type mismatch: \"%1\" is not a date.").arg(date.toString()));
    int day = given.day(), month = given.month(), year = given.year();
    if (interval.toUpper() == QLatin1String("M")) {
        for (int i = 0; i < count; ++i) {
            if (--month == 0) {
                month = 12;
                --year;
            }
        }
    }
    while (!QDate::isValid(year, month, day))
        --day;
    return QDate(year, month, day);
}

bool IsPRScheduleDay()
{
    // Monday is 1 in both the calendar and the settings, whatever language
    // the workstation shows its weekday names in.
    return PRScheduleDays[size_t(ServerDate.date().dayOfWeek() - 1)];
}

}  // namespace modInventory
