// Everyday calculators: bill splitting, age between dates, unit and kitchen conversions,
// fuel consumption, calorie needs and pregnancy due date.
//
// Plain functions of their inputs. Invalid input (no guest, a date that does not exist,
// a temperature below absolute zero, a non-positive distance…) throws
// engine::EngineError with a stable code and the French message the page shows; callers
// never get NaN or infinity back. Dates cross as ISO text "YYYY-MM-DD".
#pragma once

#include <string>
#include <vector>

namespace quorix::everyday {

// ---- Calendar dates ------------------------------------------------------------------
struct DateCivile {
    int annee, mois, jour;
};
// Reads "YYYY-MM-DD" (years 1 to 9999) and refuses a day that does not exist
// (30 February) with EngineError(code, message).
DateCivile lireDateCivile(const std::string& texte, const char* code, const char* message);
std::string ecrireDateCivile(const DateCivile& d);
long joursCivils(const DateCivile& d);  // days since 1970-01-01, proleptic Gregorian
DateCivile dateCivile(long jours);
int longueurMois(int annee, int mois);

// ---- Bill splitting --------------------------------------------------------------------
struct PartageEgalEntree {
    double addition = 0;    // the bill, before tip
    double pourboire = 10;  // percent of the bill
    double personnes = 4;   // a whole number, at least 1
    bool arrondir = false;  // each share rounded up to the whole unit
};
struct PartageEgal {
    double pourboire;    // on the bill, never on a rounded total
    double total;        // bill + tip
    double part;         // each person's share (rounded up when asked)
    double surplus;      // share × people − total when rounded up, else 0
    double pourboireFinal;  // tip + surplus
    double collecte;     // share × people
};
PartageEgal partagerEgal(const PartageEgalEntree& e);

struct Consommation {
    std::string nom;
    double montant;
};
struct PartConvive {
    std::string nom;
    double consommation, pourboire, aPayer;  // to the cent
};
struct PartageInegal {
    std::vector<PartConvive> convives;
    double addition, pourboire, total;
};
// One line per guest: an optional name, then the amount (decimal point or comma); the last
// number of the line is the amount, lines without a number are skipped. Each pays own
// consumption × (1 + rate).
std::vector<Consommation> lireConsommations(const std::string& texte);
PartageInegal partagerInegal(const std::vector<Consommation>& consommations, double pourboire);

// ---- Age and duration between two dates -----------------------------------------------------
struct Age {
    std::string debut, fin;  // after swapping, start ≤ end
    bool inverse;            // the dates were given in reverse order
    int annees, mois, jours;
    long totalJours, semaines, joursRestants, heures;
};
Age calculerAge(const std::string& debut, const std::string& fin);

// ---- Unit conversion -----------------------------------------------------------------------
struct Unite {
    std::string id;
    double facteur;  // to the base unit of its quantity (temperature: 0, converted by formula)
};
struct Grandeur {
    std::string id;  // "longueur", "masse", "volume", "surface", "vitesse", "temperature"
    std::vector<Unite> unites;
};
const std::vector<Grandeur>& grandeurs();
// value × from ÷ to, rounded to 8 decimals; temperatures go through Celsius.
double convertirUnite(const std::string& grandeur, const std::string& de, const std::string& vers, double valeur);

// ---- Kitchen conversions ----------------------------------------------------------------------
struct MesureCuisine {
    std::string id;  // "ml", "cl", "l", "cupUs", "cupMetrique", "cuillereSoupeUs", …
    double ml;
};
struct Ingredient {
    std::string id;    // "eau", "farineBle", …
    double densite;    // g/mL
};
const std::vector<MesureCuisine>& mesuresCuisine();
const std::vector<Ingredient>& ingredients();
double convertirVolumeCuisine(double quantite, const std::string& de, const std::string& vers);  // 2 decimals
struct PoidsVolume {
    double ml, grammes, quantite;  // quantite: the volume in the chosen measure
};
PoidsVolume volumeVersPoids(double quantite, const std::string& mesure, const std::string& ingredient);  // grams 1 decimal
PoidsVolume poidsVersVolume(double grammes, const std::string& mesure, const std::string& ingredient);
struct Four {
    double celsius, fahrenheit, thermostat;  // French oven thermostat = °C ÷ 30
};
Four convertirFour(double valeur, const std::string& unite);  // unite: "c", "f", "thermostat"

// ---- Fuel consumption ------------------------------------------------------------------------
struct CarburantEntree {
    double litres = 45, distance = 620;       // a fill-up and the distance since the previous one
    double trajet = 500, prix = 1.75;          // a trip (km) and the price of a litre
};
struct Carburant {
    double litresAux100;   // 4 decimals
    double mpgUs, mpgUk;   // 1 decimal
    double litresTrajet;   // 2 decimals
    double coutTrajet;     // to the cent
};
Carburant calculerCarburant(const CarburantEntree& e);

// ---- Calorie needs (Mifflin–St Jeor) -------------------------------------------------------------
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

// ---- Pregnancy due date ------------------------------------------------------------------------------
struct TermeEntree {
    bool conception = false;   // false: `date` is the first day of the last period
    std::string date;
    double cycle = 28;         // days, 20 to 45 (last-period mode only)
    std::string aujourdhui;    // the caller's today
};
struct Terme {
    std::string terme;         // estimated due date
    std::string regles;        // last period, given or inferred (conception − 14 days)
    std::string conception;    // conception, given or estimated
    long joursAmenorrhee;      // today − last period
    long semaines, jours;      // weeks of amenorrhoea and the remaining days
    long joursRestants;        // due date − today (negative once passed)
};
Terme calculerTerme(const TermeEntree& e);

}  // namespace quorix::everyday
