// Calorie needs: the basal metabolic rate by the Mifflin–St Jeor equation and the daily
// needs at five activity levels.
//
// facteursActivite() gives the five factors (1.2 sedentary … 1.9 very active).
// calculerCalories(e) takes the sex, the age in years, the weight in kg and the height in
// cm. Safe for untrusted input: a weight not above zero gives an EngineError with code
// "poidsInvalide", a height not above zero "tailleInvalide", an age outside 15…120 (the
// equation was fitted on adults) "ageInvalide", measures that give no positive
// metabolism "basalInvalide", and NaN, infinity or a value beyond 10¹⁵ "horsLimites",
// never a crash.
#pragma once

#include <vector>

namespace quorix::everyday {

struct CaloriesEntree {
    bool homme = false;
    double age = 30, poids = 65, taille = 165;  // years, kg, cm
};
struct Calories {
    double basal;                    // kcal per day, 2 decimals
    std::vector<double> besoins;     // one per activity level (1.2 … 1.9), 1 decimal
};
const std::vector<double>& facteursActivite();
Calories calculerCalories(const CaloriesEntree& e);

}  // namespace quorix::everyday
