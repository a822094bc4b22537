/*
 * Fixed Spanish word lists for the demo's people, addresses, phone numbers and collection notes,
 * defined inline so every file that includes the header shares one copy of each list.
 */
#pragma once
// Fixed word lists the demo generator composes its names, addresses and
// products from. Only data; the generator decides how they combine.

#include <vector>

namespace rbi::demo::catalog {

// Given names come in two lists by sex; surnames are separate, and some hold spaces ("De la
// Cruz"), so a composed full name cannot be split back into parts on blanks. "Mercedes" appears
// both as a female name and as a surname.
inline const std::vector<const char *> maleNames = {
    "José",   "Juan",     "Luis",   "Carlos",   "Rafael", "Pedro",   "Manuel",  "Francisco", "Ramón",      "Miguel",
    "Ángel",  "Julio",    "Héctor", "Félix",    "Víctor", "Andrés",  "Domingo", "Eduardo",   "Wilson",     "Freddy",
    "Junior", "Radhamés", "Nelson", "Starling", "Yunior", "Osvaldo", "Leonel",  "Máximo",    "Bienvenido", "Santo"};

inline const std::vector<const char *> femaleNames = {
    "María",     "Ana",      "Rosa",     "Carmen",   "Altagracia", "Mercedes", "Yolanda",   "Juana",
    "Francisca", "Luz",      "Milagros", "Yokasta",  "Yesenia",    "Dulce",    "Miguelina", "Santa",
    "Josefina",  "Ramona",   "Ingrid",   "Carolina", "Yanet",      "Leidy",    "Patria",    "Esperanza",
    "Mildred",   "Ivelisse", "Raysa",    "Zoila",    "Nurys",      "Katherine"};

inline const std::vector<const char *> surnames = {
    "Rodríguez",  "Pérez",   "Martínez", "García",      "Fernández", "Sánchez", "Gómez",    "Díaz",
    "Reyes",      "Jiménez", "Ramírez",  "Hernández",   "Núñez",     "Santana", "Peña",     "Castillo",
    "De la Cruz", "Vásquez", "Rosario",  "Féliz",       "Almonte",   "Guzmán",  "Cabrera",  "Tavárez",
    "Polanco",    "Mejía",   "Batista",  "Encarnación", "Matos",     "Espinal", "Ureña",    "Taveras",
    "Abreu",      "Marte",   "Paulino",  "Rosado",      "Brito",     "Germán",  "Mercedes", "Ventura"};

inline const std::vector<const char *> streets = {
    "C/ Duarte",         "Av. 27 de Febrero", "Av. Winston Churchill", "C/ El Conde",
    "Av. Independencia", "C/ Restauración",   "Av. Máximo Gómez",      "C/ Sánchez",
    "C/ Mella",          "Av. Las Américas",  "C/ Padre Billini",      "Av. Juan Pablo Duarte",
    "C/ 16 de Agosto",   "C/ Beller",         "Av. Estrella Sadhalá",  "C/ Altagracia"};

// Keeps each city's sectors with it, so a city and one of its own sectors can be chosen together.
struct Town {
    const char *city;
    std::vector<const char *> sectors;
};

inline const std::vector<Town> towns = {
    {"Santo Domingo",
     {"Naco", "Piantini", "Gazcue", "Los Mina", "Villa Consuelo", "Cristo Rey", "Arroyo Hondo", "Ensanche Ozama"}},
    {"Santiago", {"Los Jardines", "Cienfuegos", "Pueblo Nuevo", "Gurabo", "La Joya", "Bella Vista"}},
    {"La Romana", {"Villa Verde", "Buena Vista", "Piedra Linda"}},
    {"Higüey", {"San Martín", "Juan Pablo Duarte", "Los Rosales"}},
    {"La Vega", {"Villa Rosa", "Palmarito", "Las Carolinas"}},
    {"San Pedro de Macorís", {"Barrio México", "Villa Velásquez", "Miramar"}}};

// Three-digit area codes only; the rest of a phone number comes from elsewhere.
inline const std::vector<const char *> phonePrefixes = {"809", "829", "849"};

// Each note is a complete sentence ending in its period, ready to store as a note's text.
inline const std::vector<const char *> noteTexts = {
    "Cliente promete pagar el viernes.",   "Se llamó y no contestó.",
    "Solicita extensión de plazo.",        "Visitado por el cobrador, pagará la próxima quincena.",
    "Número telefónico equivocado.",       "Interesado en nueva compra a crédito.",
    "Reclama por entrega tardía.",         "Se envió carta de cobro.",
    "Pasará a legal si no paga este mes.", "Acordó abonar la mitad del balance vencido."};

} // namespace rbi::demo::catalog
