// The exercises: the "Exercícios" pane, its toggle in Exibir and "Verificar exercício" (F12).
#pragma once

struct TFeature;

const TFeature &ExercisesFeature();

namespace ExercisesCmd {
inline constexpr char Verificar[] = "verificarExercicio";
inline constexpr char Exibir[] = "exibirExercicios";
} // namespace ExercisesCmd

namespace ExercisesWindow {
inline constexpr char Id[] = "Exercicios";
inline constexpr char Title[] = "Exercícios";
} // namespace ExercisesWindow
