library MeaningExports;

function ext(A: integer): integer; stdcall; external 'lib.dll';
function ext2: integer; external 'lib.dll' name 'ext2';
procedure imported; cdecl; external;

procedure MyProc; cdecl;
begin
  ext2;
end;

exports myProc, ext name 'Ext';

begin
end.
