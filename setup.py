"""pip install --no-build-isolation . : the Python module quorvantel, built
through CMake (src/python) with the Python that runs this."""

import os
import pathlib
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = HERE / "build" / "python-package"
        subprocess.run(["cmake", "-S", str(HERE), "-B", str(build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DQV_BUILD_PYTHON=ON",
                        "-DQV_BUILD_TESTS=OFF", "-DQV_BUILD_BENCH=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "qv_python", "-j",
                        str(os.cpu_count() or 1)], check=True)
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        built = build / "src" / "python" / "quorvantel" / target.name
        self.copy_file(str(built), str(target))


setup(
    name="quorvantel",
    version="1.3",
    description="Miladi to Hegira dates for NumPy, pandas and Dask",
    packages=["quorvantel"],
    package_dir={"": "src/python"},
    package_data={"quorvantel": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("quorvantel._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy"],
    zip_safe=False,
)
