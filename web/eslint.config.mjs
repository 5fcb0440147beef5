// ESLint's settings for the page's modules and the tests' scripts: its
// recommended rules, the page's modules as browser modules, the tests as
// Node.js modules. The tools come from test-dependencies (npm), where this
// file finds them.
import { createRequire } from "node:module";

const require = createRequire(new URL("test-dependencies/", import.meta.url));
const js = require("@eslint/js");
const globals = require("globals");

export default [
  { ignores: ["test-dependencies/"] },
  js.configs.recommended,
  {
    rules: {
      eqeqeq: "error",
      "no-shadow": "error",
      "no-var": "error",
      "prefer-const": "error",
      "no-use-before-define": ["error", { functions: false }],
    },
  },
  {
    files: ["page/**/*.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  {
    files: ["**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
];
