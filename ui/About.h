#pragma once
// Who made the program and where to find it: shown in the About window and
// in the main window's notices, and used by the About window's two links.
namespace kestor::about {

inline constexpr char Author[] = "Сергей Кестров";
// Day, month and two-digit year of this edition.
inline constexpr char EditionDate[] = "12.12.26";
inline constexpr char WebAddress[] = "https://kestor.example.org/";
inline constexpr char MailAddress[] = "kestor@example.org";
// Subject of the feedback mail; fixed, whatever the mail label shows.
inline constexpr char MailSubject[] = "О программе Kestor 2.0";

}  // namespace kestor::about
